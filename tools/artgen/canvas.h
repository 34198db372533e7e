// Drawing helpers shared by every picture: a sheet of equal frames on one cairo surface, the
// palette all pictures are drawn from, a fixed-seed random source and a few drawing shapes
// (outlined boxes, bevels, glows) that give the art one look.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

namespace art {

// ---- colours ----------------------------------------------------------------------------------
struct Rgb {
    double r, g, b;
};
constexpr Rgb hex(uint32_t v)
{
    return { ((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0 };
}
Rgb mix(Rgb a, Rgb b, double t);
Rgb lighter(Rgb c, double t); // towards white
Rgb darker(Rgb c, double t);  // towards black

// The shared palette: one outline ink, hazard reds and oranges, item cyans and golds.
namespace pal {
    constexpr Rgb ink = hex(0x120e18);
    constexpr Rgb white = hex(0xf4f1ea);
    constexpr Rgb black = hex(0x000000);
    constexpr Rgb hot = hex(0xff3b1f);
    constexpr Rgb flame = hex(0xff8a1c);
    constexpr Rgb spark = hex(0xffe066);
    constexpr Rgb danger = hex(0xd0182a);
    constexpr Rgb warnYellow = hex(0xf2c230);
    constexpr Rgb item = hex(0x38e8d0);
    constexpr Rgb itemDeep = hex(0x137a78);
    constexpr Rgb gold = hex(0xffc83a);
    constexpr Rgb goldDeep = hex(0xa8621a);
    constexpr Rgb energy = hex(0x7dff5a);
    constexpr Rgb energyDeep = hex(0x2c8a2a);
    constexpr Rgb tele = hex(0x8f7bff);
    constexpr Rgb teleDeep = hex(0x3b2a9a);
    constexpr Rgb enemy = hex(0x8c2f6b);
    constexpr Rgb enemyDeep = hex(0x4a1238);
    constexpr Rgb enemyLight = hex(0xd65aa0);
    constexpr Rgb steel = hex(0x6f7f92);
    constexpr Rgb steelDark = hex(0x3a4452);
    constexpr Rgb steelLight = hex(0xb4c2d0);
    constexpr Rgb hero = hex(0x2f78d8);
    constexpr Rgb heroLight = hex(0x7fc0ff);
    constexpr Rgb heroDark = hex(0x1a3f80);
    constexpr Rgb skin = hex(0xf0c090);
    constexpr Rgb visor = hex(0x9ff6ff);
    constexpr Rgb ui = hex(0x0066cc);
    constexpr Rgb uiLight = hex(0x66b2ff);
}

// ---- random -----------------------------------------------------------------------------------
// A small fixed-seed generator (xorshift); the same seed gives the same art on every machine.
class Rand {
public:
    explicit Rand(uint64_t seed);
    uint32_t next();
    double unit();                      // [0, 1)
    double range(double lo, double hi); // [lo, hi)
    int below(int n);                   // 0 .. n-1
private:
    uint64_t s_;
};
// A hash of a few integers, for per-pixel noise that does not depend on drawing order.
uint32_t hash3(uint32_t a, uint32_t b, uint32_t c);
double noise01(uint32_t a, uint32_t b, uint32_t c);

// ---- sheets ---------------------------------------------------------------------------------
// A picture of `count` frames of w by h, laid out `perRow` to a row (left to right, then top to
// bottom, as the loader cuts them). A single picture is a sheet of one frame.
class Sheet {
public:
    Sheet(int frameW, int frameH, int count, int perRow = 1);
    ~Sheet();
    Sheet(const Sheet&) = delete;
    Sheet& operator=(const Sheet&) = delete;

    int frameW() const { return fw_; }
    int frameH() const { return fh_; }
    int count() const { return count_; }
    int perRow() const { return perRow_; }
    int width() const { return cols_ * fw_; }
    int height() const { return rows_ * fh_; }

    // A context for frame i: origin at the frame's top-left corner, clipped to the frame.
    // Call end() when done with it.
    cairo_t* begin(int i);
    void end();
    // The whole surface (for single pictures drawn without frames).
    cairo_surface_t* surface() const { return surf_; }
    // Copies frame `from` of `src` into frame `to` of this sheet (same frame size).
    void copyFrame(const Sheet& src, int from, int to);
    // Straight (not premultiplied) RGBA pixel of frame i.
    void pixel(int i, int x, int y, uint8_t rgba[4]) const;
    // Grain: scales the colour of frame i's pixels by 1 +- amount, in blocks of `cell` px, so
    // flat fills read as stone, metal or soil. Alpha is kept.
    void grain(int i, double amount, uint32_t seed, int cell = 2);
    // Writes the sheet as an RGBA PNG; false on failure.
    bool writePng(const std::string& path) const;

private:
    int fw_, fh_, count_, perRow_, cols_, rows_;
    cairo_surface_t* surf_;
    cairo_t* cr_ = nullptr;
};

// ---- shapes -----------------------------------------------------------------------------------
void setRgb(cairo_t* cr, Rgb c, double a = 1.0);
void rect(cairo_t* cr, double x, double y, double w, double h, Rgb c, double a = 1.0);
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
// Fills the current path and draws the shared outline along it; the path is used up.
void fillOutlined(cairo_t* cr, Rgb fill, double outline = 1.5, double alpha = 1.0);
// Filled rounded box with the shared outline and a light top edge.
void box(cairo_t* cr, double x, double y, double w, double h, Rgb fill, double radius = 2.0, double outline = 1.5);
void circle(cairo_t* cr, double x, double y, double r, Rgb c, double a = 1.0);
// Filled circle with an outline.
void ball(cairo_t* cr, double x, double y, double r, Rgb fill, double outline = 1.5);
// A soft radial glow (colour at the centre fading to clear at radius r).
void glow(cairo_t* cr, double x, double y, double r, Rgb c, double a = 1.0);
void line(cairo_t* cr, double x1, double y1, double x2, double y2, Rgb c, double width, double a = 1.0);
// Diagonal warning stripes inside a rectangle.
void stripes(cairo_t* cr, double x, double y, double w, double h, Rgb a, Rgb b, double band = 6);
// Text centred on (cx, cy) in the shared font; bold by default.
void text(cairo_t* cr, const std::string& s, double cx, double cy, double size, Rgb c, bool bold = true,
    double alpha = 1.0);
// Text with a dark outline around it (for titles and prompts).
void outlinedText(cairo_t* cr, const std::string& s, double cx, double cy, double size, Rgb fill, Rgb edge,
    double edgeWidth = 3.0);
// Clears a frame to fully transparent.
void clear(cairo_t* cr);

} // namespace art
