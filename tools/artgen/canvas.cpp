/*
 * Implements the shared drawing helpers: colour mixing, a seeded xorshift generator and an integer
 * hash for order-independent noise, and a Sheet that owns one ARGB32 cairo surface cut into a grid
 * of frames. A sheet has at most one open context: begin() opens it for a frame and end() closes
 * and flushes it. The direct pixel passes (pixel, grain, writePng) flush before reading, and grain
 * marks the surface dirty after writing. The shape helpers build a path and then fill or stroke it
 * on the caller's context.
 */
#include "canvas.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace art {

Rgb mix(Rgb a, Rgb b, double t) { return { a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t }; }
Rgb lighter(Rgb c, double t) { return mix(c, { 1, 1, 1 }, t); }
Rgb darker(Rgb c, double t) { return mix(c, { 0, 0, 0 }, t); }

// The odd multiplier and offset spread nearby seeds apart. An all-zero xorshift state would stay
// zero forever, so it becomes 1, and four warm-up steps mix the state before first use.
Rand::Rand(uint64_t seed)
    : s_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull)
{
    if (s_ == 0)
        s_ = 1;
    for (int i = 0; i < 4; ++i)
        next();
}
// 64-bit xorshift with shifts 13/7/17; returns bits 16..47 of the state.
uint32_t Rand::next()
{
    s_ ^= s_ << 13;
    s_ ^= s_ >> 7;
    s_ ^= s_ << 17;
    return uint32_t(s_ >> 16);
}
// Dividing by 2^32 keeps the result in [0, 1).
double Rand::unit() { return next() / 4294967296.0; }
double Rand::range(double lo, double hi) { return lo + (hi - lo) * unit(); }
// Modulo of a 32-bit draw; n <= 0 yields 0 rather than dividing by zero.
int Rand::below(int n) { return n <= 0 ? 0 : int(next() % uint32_t(n)); }

// Each input is multiplied by its own odd constant before xoring, then xor-shift and multiply
// rounds avalanche the bits; equal inputs always give equal output whatever the call order.
uint32_t hash3(uint32_t a, uint32_t b, uint32_t c)
{
    uint32_t h = a * 0x8da6b343u ^ b * 0xd8163841u ^ c * 0xcb1ab31fu;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    return h;
}
double noise01(uint32_t a, uint32_t b, uint32_t c) { return hash3(a, b, c) / 4294967296.0; }

// perRow is clamped to 1..count, falling back to 1 when count < 1. Example: count 10, perRow 4
// gives 4 columns and 3 rows, so the surface is 4*fw by 3*fh.
Sheet::Sheet(int frameW, int frameH, int count, int perRow)
    : fw_(frameW)
    , fh_(frameH)
    , count_(count)
    , perRow_(std::max(1, std::min(perRow, count)))
{
    cols_ = perRow_;
    rows_ = (count_ + perRow_ - 1) / perRow_;
    surf_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cols_ * fw_, rows_ * fh_);
    // A new image surface is cleared to transparent by cairo.
}

// The context is destroyed before the surface it targets.
Sheet::~Sheet()
{
    if (cr_)
        cairo_destroy(cr_);
    cairo_surface_destroy(surf_);
}

// Opening a frame closes any open one first. Frame i sits at column i % perRow, row i / perRow:
// i=5 with perRow 4 is column 1, row 1. The clip keeps strokes from bleeding into neighbouring
// frames.
cairo_t* Sheet::begin(int i)
{
    if (cr_)
        end();
    cr_ = cairo_create(surf_);
    cairo_translate(cr_, (i % perRow_) * fw_, (i / perRow_) * fh_);
    cairo_rectangle(cr_, 0, 0, fw_, fh_);
    cairo_clip(cr_);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    return cr_;
}

// Flushing here lets later direct reads of the surface data see the drawing. This is harmless when
// no context is open.
void Sheet::end()
{
    if (cr_) {
        cairo_destroy(cr_);
        cr_ = nullptr;
    }
    cairo_surface_flush(surf_);
}

// SOURCE replaces the target frame's pixels, alpha included, instead of blending over them. The
// negative offset brings frame `from` to the origin, and begin's clip limits the copy to one
// frame.
void Sheet::copyFrame(const Sheet& src, int from, int to)
{
    cairo_surface_flush(src.surf_);
    cairo_t* cr = begin(to);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, src.surf_, -(from % src.perRow_) * src.fw_, -(from / src.perRow_) * src.fh_);
    cairo_paint(cr);
    end();
}

// The native 32-bit word holds alpha in its top byte, then r, g, b premultiplied. Each channel is
// un-premultiplied with rounding as (c*255 + a/2)/a, capped at 255; fully transparent pixels read
// as black.
void Sheet::pixel(int i, int x, int y, uint8_t rgba[4]) const
{
    cairo_surface_flush(surf_);
    const unsigned char* data = cairo_image_surface_get_data(surf_);
    int stride = cairo_image_surface_get_stride(surf_);
    int px = (i % perRow_) * fw_ + x, py = (i / perRow_) * fh_ + y;
    uint32_t v;
    std::memcpy(&v, data + py * stride + px * 4, 4);
    uint32_t a = v >> 24;
    auto un = [a](uint32_t c) { return a == 0 ? 0u : std::min(255u, (c * 255 + a / 2) / a); };
    rgba[0] = uint8_t(un((v >> 16) & 255));
    rgba[1] = uint8_t(un((v >> 8) & 255));
    rgba[2] = uint8_t(un(v & 255));
    rgba[3] = uint8_t(a);
}

// Any open context is closed first so pending drawing lands before the pixels are rewritten.
void Sheet::grain(int i, double amount, uint32_t seed, int cell)
{
    if (cr_)
        end();
    cairo_surface_flush(surf_);
    unsigned char* data = cairo_image_surface_get_data(surf_);
    int stride = cairo_image_surface_get_stride(surf_);
    int ox = (i % perRow_) * fw_, oy = (i / perRow_) * fh_;
    for (int y = 0; y < fh_; ++y) {
        for (int x = 0; x < fw_; ++x) {
            // The noise uses frame-local block coordinates, so one seed gives the same pattern in
            // every frame. Every cell-by-cell block shares one factor.
            double f = 1.0 + amount * (2.0 * noise01(uint32_t(x / cell), uint32_t(y / cell), seed) - 1.0);
            uint32_t v;
            unsigned char* p = data + (oy + y) * stride + (ox + x) * 4;
            std::memcpy(&v, p, 4);
            uint32_t a = v >> 24;
            // Channels are premultiplied, so each result is capped at alpha to stay valid.
            // Example: a=200, c=190, f=1.1 gives 209, capped to 200.
            auto sc = [&](uint32_t c) { return std::min<uint32_t>(a, uint32_t(std::max(0.0, c * f + 0.5))); };
            v = (a << 24) | (sc((v >> 16) & 255) << 16) | (sc((v >> 8) & 255) << 8) | sc(v & 255);
            std::memcpy(p, &v, 4);
        }
    }
    // This tells cairo the data was changed outside its drawing calls.
    cairo_surface_mark_dirty(surf_);
}

// Pixels are converted into a separate straight-alpha buffer using the same rounding as pixel().
// libpng jumps back to the setjmp on any error, which frees its structs, closes the file and
// returns false. The fclose result is returned so a failed final flush also reports false.
bool Sheet::writePng(const std::string& path) const
{
    cairo_surface_flush(surf_);
    int w = width(), h = height();
    const unsigned char* data = cairo_image_surface_get_data(surf_);
    int stride = cairo_image_surface_get_stride(surf_);
    // cairo keeps premultiplied native-endian ARGB; PNG wants straight RGBA bytes.
    std::vector<unsigned char> rgba(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t v;
            std::memcpy(&v, data + y * stride + x * 4, 4);
            uint32_t a = v >> 24;
            auto un = [a](uint32_t c) { return a == 0 ? 0u : std::min(255u, (c * 255 + a / 2) / a); };
            unsigned char* o = &rgba[(size_t(y) * w + x) * 4];
            o[0] = uint8_t(un((v >> 16) & 255));
            o[1] = uint8_t(un((v >> 8) & 255));
            o[2] = uint8_t(un(v & 255));
            o[3] = uint8_t(a);
        }
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    // Fast settings: the files are build output, read once per run.
    png_set_compression_level(png, 6);
    png_set_filter(png, 0, PNG_FILTER_SUB);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
        PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y)
        png_write_row(png, &rgba[size_t(y) * w * 4]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

void setRgb(cairo_t* cr, Rgb c, double a) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

void rect(cairo_t* cr, double x, double y, double w, double h, Rgb c, double a)
{
    setRgb(cr, c, a);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

// The radius is capped at half the shorter side so the arcs never cross. Corners are traced
// clockwise from the top-right, and new_sub_path avoids a stray line from the previous current
// point.
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    r = std::min({ r, w / 2, h / 2 });
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// fill_preserve keeps the path for the ink stroke, which then uses it up. The stroke is centred on
// the path edge.
void fillOutlined(cairo_t* cr, Rgb fill, double outline, double alpha)
{
    setRgb(cr, fill, alpha);
    cairo_fill_preserve(cr);
    setRgb(cr, pal::ink);
    cairo_set_line_width(cr, outline);
    cairo_stroke(cr);
}

// Insetting by half the outline keeps the stroke inside w by h. The highlight and shade lines sit
// on half-pixel rows so 1-px lines render crisp, and they are skipped for boxes of 6 px or less.
void box(cairo_t* cr, double x, double y, double w, double h, Rgb fill, double radius, double outline)
{
    double o = outline / 2;
    roundRect(cr, x + o, y + o, w - outline, h - outline, radius);
    fillOutlined(cr, fill, outline);
    if (w > 6 && h > 6) {
        line(cr, x + outline + 1, y + outline + 0.5, x + w - outline - 1, y + outline + 0.5, lighter(fill, 0.35), 1);
        line(cr, x + outline + 1, y + h - outline - 0.5, x + w - outline - 1, y + h - outline - 0.5,
            darker(fill, 0.3), 1);
    }
}

void circle(cairo_t* cr, double x, double y, double r, Rgb c, double a)
{
    setRgb(cr, c, a);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_fill(cr);
}

// The highlight spot sits up and left at 0.35r with radius 0.3r, only when r > 3.
void ball(cairo_t* cr, double x, double y, double r, Rgb fill, double outline)
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    fillOutlined(cr, fill, outline);
    if (r > 3)
        circle(cr, x - r * 0.35, y - r * 0.35, r * 0.3, lighter(fill, 0.5), 0.8);
}

// Stops: full alpha at the centre, 45% at half radius, clear at the edge. The pattern is released
// after the fill.
void glow(cairo_t* cr, double x, double y, double r, Rgb c, double a)
{
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, a);
    cairo_pattern_add_color_stop_rgba(p, 0.5, c.r, c.g, c.b, a * 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void line(cairo_t* cr, double x1, double y1, double x2, double y2, Rgb c, double width, double a)
{
    setRgb(cr, c, a);
    cairo_set_line_width(cr, width);
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_stroke(cr);
}

// Each band is a 45-degree parallelogram `band` wide, repeating every 2*band. Starting at x-h and
// running to x+w+h covers the corners, and the clip trims the overhang. save/restore drops the
// clip afterwards.
void stripes(cairo_t* cr, double x, double y, double w, double h, Rgb a, Rgb b, double band)
{
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    rect(cr, x, y, w, h, a);
    setRgb(cr, b);
    for (double s = x - h; s < x + w + h; s += band * 2) {
        cairo_move_to(cr, s, y + h);
        cairo_line_to(cr, s + band, y + h);
        cairo_line_to(cr, s + band + h, y);
        cairo_line_to(cr, s + h, y);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

// Horizontal centring uses the ink extents (width and x_bearing). Vertical placement uses font
// ascent and descent instead of glyph height, so strings of one size share a baseline.
static void textPath(cairo_t* cr, const std::string& s, double cx, double cy, double size, bool bold)
{
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy + (fe.ascent - fe.descent) / 2);
    cairo_text_path(cr, s.c_str());
}

void text(cairo_t* cr, const std::string& s, double cx, double cy, double size, Rgb c, bool bold, double alpha)
{
    cairo_new_path(cr);
    textPath(cr, s, cx, cy, size, bold);
    setRgb(cr, c, alpha);
    cairo_fill(cr);
}

// The stroke is twice edgeWidth because its inner half is covered by the fill painted after it,
// leaving edgeWidth visible.
void outlinedText(cairo_t* cr, const std::string& s, double cx, double cy, double size, Rgb fill, Rgb edge,
    double edgeWidth)
{
    cairo_new_path(cr);
    textPath(cr, s, cx, cy, size, true);
    setRgb(cr, edge);
    cairo_set_line_width(cr, edgeWidth * 2);
    cairo_stroke_preserve(cr);
    setRgb(cr, fill);
    cairo_fill(cr);
}

// CLEAR makes everything inside the current clip transparent, which is only the frame when the
// context comes from begin(). restore puts the operator back.
void clear(cairo_t* cr)
{
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_restore(cr);
}

} // namespace art
