// Contact sheets for reviewing the art by eye: every strip of the manifest laid out frame by
// frame on a checkerboard (so transparency shows) with each frame's number under it; the hero
// pictures and the other single pictures get one sheet each.
#include "contact.h"

#include "canvas.h"
#include "catalogue.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace art {

namespace {

    // One frame to place on a sheet: a rectangle of a loaded surface and the text printed under
    // it. A tile holds only the pointer, so the surface must outlive every writeSheet call that
    // uses the tile.
    struct Tile {
        cairo_surface_t* src; // owned by the caller
        int x, y, w, h;       // the frame inside src
        std::string label;
    };

    // Fills the rectangle with 8-pixel squares in two greys. The counts round up so a partial last
    // square still covers the edge, and the clip trims it to the rectangle.
    void checker(cairo_t* cr, double x, double y, double w, double h)
    {
        cairo_save(cr);
        cairo_rectangle(cr, x, y, w, h);
        cairo_clip(cr);
        for (int yy = 0; yy * 8 < h; ++yy)
            for (int xx = 0; xx * 8 < w; ++xx) {
                double v = ((xx + yy) & 1) ? 0.42 : 0.55;
                cairo_set_source_rgb(cr, v, v, v * 1.05);
                cairo_rectangle(cr, x + xx * 8, y + yy * 8, 8, 8);
                cairo_fill(cr);
            }
        cairo_restore(cr);
    }

    bool writeSheet(const std::string& title, const std::vector<Tile>& tiles, const fs::path& file)
    {
        // An empty list writes no file and counts as success, so an empty hero or small-picture
        // group is not a failure.
        if (tiles.empty())
            return true;
        int maxW = 0, maxH = 0;
        for (const Tile& t : tiles)
            maxW = std::max(maxW, t.w), maxH = std::max(maxH, t.h);
        // Frames are enlarged by a whole factor toward 96 pixels on their longer side, never below
        // 1: 48x48 gives 2, a 10x10 flake gives 9 and a 160-pixel picture gives 1. Anything wider
        // than 200 is instead shrunk to fit in 640, capped at 1.
        double scale = std::max(1.0, std::floor(96.0 / std::max(maxW, maxH)));
        if (maxW > 200)
            scale = std::min(1.0, 640.0 / maxW);
        int cellW = int(maxW * scale) + 8, cellH = int(maxH * scale) + 22;
        // Takes as many columns as fit in 1600 pixels, but no more than there are tiles. For
        // example, 16 frames of 48 at scale 2 make 104-pixel cells, which gives 15 columns and 2
        // rows.
        int cols = std::max(1, std::min(int(tiles.size()), std::max(1, 1600 / cellW)));
        int rows = int((tiles.size() + cols - 1) / cols);
        int W = cols * cellW + 8, H = rows * cellH + 40;
        cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H);
        cairo_t* cr = cairo_create(out);
        cairo_set_source_rgb(cr, 0.12, 0.12, 0.14);
        cairo_paint(cr);
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, 16);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_move_to(cr, 8, 24);
        cairo_show_text(cr, title.c_str());
        cairo_set_font_size(cr, 11);
        for (size_t i = 0; i < tiles.size(); ++i) {
            const Tile& t = tiles[i];
            double x = 8 + double(i % cols) * cellW, y = 36 + double(i / cols) * cellH;
            double w = t.w * scale, h = t.h * scale;
            checker(cr, x, y, w, h);
            cairo_save(cr);
            cairo_rectangle(cr, x, y, w, h);
            cairo_clip(cr);
            cairo_translate(cr, x, y);
            cairo_scale(cr, scale, scale);
            cairo_set_source_surface(cr, t.src, -t.x, -t.y);
            // Nearest filtering keeps the pixels square when they are scaled up.
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
            cairo_paint(cr);
            cairo_restore(cr);
            cairo_set_source_rgb(cr, 0.9, 0.9, 0.6);
            cairo_move_to(cr, x, y + h + 13);
            cairo_show_text(cr, t.label.c_str());
        }
        cairo_destroy(cr);
        bool ok = cairo_surface_write_to_png(out, file.string().c_str()) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(out);
        return ok;
    }

    // Flattens the disk path into one file name, so "sprites\ks_boom.png" becomes
    // "sprites_ks_boom.png" and every sheet lands directly in outDir.
    std::string sheetName(const std::string& name)
    {
        std::string s = diskPath(name);
        for (char& c : s)
            if (c == '/')
                c = '_';
        return s;
    }

} // namespace

int makeContactSheets(const fs::path& runDir, const fs::path& outDir)
{
    std::ifstream in(runDir / "manifest.txt");
    if (!in) {
        std::fprintf(stderr, "contact sheets: no manifest.txt in %s\n", runDir.string().c_str());
        return 1;
    }
    fs::create_directories(outDir);
    // Every loaded surface stays alive until the end, because the hero and single tiles point into
    // them and are written after the loop.
    std::vector<cairo_surface_t*> keep;
    std::vector<Tile> hero, singles;
    int failures = 0;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string kind, name;
        int w = 0, h = 0, count = 0, flags = 0;
        // Fields are read as kind, name, width, height, count and flags. Sound and file lines fail
        // the kind test and are skipped.
        ls >> kind >> name >> w >> h >> count >> flags;
        if (kind != "picture")
            continue;
        cairo_surface_t* src = cairo_image_surface_create_from_png((runDir / diskPath(name)).string().c_str());
        if (cairo_surface_status(src) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "contact sheets: cannot read %s\n", name.c_str());
            cairo_surface_destroy(src);
            ++failures;
            continue;
        }
        keep.push_back(src);
        int sw = cairo_image_surface_get_width(src), sh = cairo_image_surface_get_height(src);
        if (count == 0) {
            std::string label = diskPath(name);
            label = label.substr(label.find_last_of('/') + 1);
            Tile t { src, 0, 0, sw, sh, label };
            // A hero picture is "ks" followed by a digit, which leaves out kssave.png, ks_boom.png
            // and the ks_indicator files.
            bool isHero = label.rfind("ks", 0) == 0 && label.size() > 2 && label[2] >= '0' && label[2] <= '9';
            (isHero ? hero : singles).push_back(t);
            continue;
        }
        std::vector<Tile> tiles;
        // Frame columns come from the file's own width: a 768-pixel strip of 48-pixel frames gives
        // 16.
        int perRow = std::max(1, sw / w);
        for (int i = 0; i < count; ++i)
            tiles.push_back({ src, (i % perRow) * w, (i / perRow) * h, w, h, std::to_string(i) });
        std::string title = name + "  (" + std::to_string(count) + " frames of " + std::to_string(w) + " x "
            + std::to_string(h) + ")";
        if (!writeSheet(title, tiles, outDir / (sheetName(name)))) {
            ++failures;
        }
    }
    std::sort(hero.begin(), hero.end(), [](const Tile& a, const Tile& b) {
        // stoi stops at the '.', so "ks12.png" sorts as 12 and ks10 comes after ks9 rather than
        // after ks1.
        return std::stoi(a.label.substr(2)) < std::stoi(b.label.substr(2));
    });
    if (!writeSheet("hero pictures sprites\\ks1.png .. ks34.png", hero, outDir / "hero.png"))
        ++failures;
    // Big single pictures get a sheet each; small ones share one.
    std::vector<Tile> small;
    for (const Tile& t : singles) {
        // A 624x432 picture gets its own single_ sheet, while a 48x48 tile joins singles.png.
        if (t.w > 160 || t.h > 160) {
            if (!writeSheet(t.label, { t }, outDir / ("single_" + t.label)))
                ++failures;
        } else
            small.push_back(t);
    }
    if (!writeSheet("small single pictures", small, outDir / "singles.png"))
        ++failures;
    for (cairo_surface_t* s : keep)
        cairo_surface_destroy(s);
    // Any unreadable picture or unwritten sheet makes the result 1, but the remaining sheets are
    // still written.
    return failures ? 1 : 0;
}

} // namespace art
