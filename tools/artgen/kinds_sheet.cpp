// The kinds sheet: every plane value that the shipped levels place, drawn as a room draws it
// (plane 1, then 2, 3 and 4 over it) in two cells, one on a plain wall and one on a plain
// background, with its plane, value, name and what it does to the hero. Plane-1 tiles are shown
// as a block of two by two, so the way a tile joins its own copies above, below and beside it
// shows too. Cells that are unseen blocks (a negative first value) get their own entry, since
// their pictures stand over something the hero cannot walk through.
#include "contact.h"

#include "game/rooms/object_kinds.h"

#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace art {

namespace {

    // Each frame of the plane strips is kCell square. A room file holds eight blocks of
    // kCellsPerRoom values, one value per cell of the room.
    constexpr int kCell = 48;
    constexpr int kCellsPerRoom = 104;
    constexpr int kPlainWall = 0;         // plane 1: plain bunker metal
    constexpr int kPlainBackground = 128; // plane 1: plain bunker ground

    using kinds::Kind;
    using kinds::Plane;

    // The objects a hero's shot can hit and clear (the rows of values the shots test against).
    bool shotAway(int v)
    {
        // The inclusive ranges are checked in turn: 156 matches its single-value row, while 30
        // falls between 28 and 33 and is not shot away.
        static const int rows[][2] = { { 1, 28 }, { 33, 36 }, { 43, 51 }, { 55, 62 }, { 64, 66 }, { 74, 76 },
            { 89, 96 }, { 128, 133 }, { 135, 140 }, { 142, 147 }, { 149, 154 }, { 156, 156 }, { 177, 187 },
            { 190, 193 }, { 196, 199 }, { 282, 283 }, { 292, 292 } };
        for (const auto& r : rows)
            if (v >= r[0] && v <= r[1])
                return true;
        return false;
    }

    // Plane-3 objects that kill by touch, at rest or in some of their pictures.
    bool kills3(int v)
    {
        return kinds::is(Plane::P3, Kind::HazardObject, v) || kinds::is(Plane::P3, Kind::CyclingTrap, v)
            || kinds::walker1_on_entry(v) || kinds::flyer(v) || kinds::walker2(v) || kinds::walker3(v)
            || kinds::falling_block(v) || kinds::timed_emitter(v) || kinds::vertical_gun(v) || v == 73;
    }

    // One entry of the sheet. The same plane and value can appear twice, once plain and once with
    // unseenBlock set.
    struct Entry {
        int plane, value;
        bool unseenBlock; // the cells' first value makes an unseen block under the picture
    };

    // Returns the display name and writes the effect on the hero into does. Each plane has its own
    // rules, and an unseen block underneath overrides the effect with "stands" and extends the
    // name, whatever the plane gave.
    std::string describe(const Entry& e, std::string& does)
    {
        const int v = e.value;
        std::string name;
        // Returns the name of the first kind in the list that v belongs to, so the list order
        // decides the name when a value is of several kinds. An empty result later becomes
        // "decoration".
        auto first = [&](Plane p, std::initializer_list<Kind> ks) {
            for (Kind k : ks)
                if (kinds::is(p, k, v))
                    return std::string(kinds::name(k));
            return std::string();
        };
        switch (e.plane) {
        case 1:
            // The edge tests come before solid, so a post tile is named as a post even when solid
            // also holds for it.
            if (kinds::edge_tile_left(v) || kinds::edge_tile_right(v)) {
                name = kinds::edge_tile_left(v) ? "thin post, left edge" : "thin post, right edge";
                does = "stands (thin)";
            } else if (kinds::solid(v)) {
                name = "wall";
                does = "stands";
            } else if (kinds::half_block_tile(v)) {
                name = "half block";
                does = "stands (part)";
            } else {
                name = "background";
                does = "passes";
            }
            break;
        case 2:
            name = first(Plane::P2,
                { Kind::HazardTile, Kind::DestructibleBlock, Kind::OneWayPlatform, Kind::TeleporterTile, Kind::OpenExit,
                    Kind::ClosedExit, Kind::WeaponItem, Kind::ChipItem, Kind::CheckpointTile, Kind::ThinWallTile,
                    Kind::FlickerTile, Kind::AnimatedTile, Kind::BlockLandingSupport, Kind::HitMarginTile });
            // The effect is tested in its own order, independently of the name chosen above.
            if (kinds::hazard_tile(v))
                does = "kills";
            else if (kinds::destructible_block(v))
                does = "stands, is shot away";
            else if (kinds::one_way_platform(v))
                does = "stands (from above)";
            else if (kinds::thin_wall_tile(v))
                does = "stands (thin)";
            else if (kinds::teleporter_tile(v) || kinds::open_exit(v) || kinds::closed_exit(v))
                does = "passes (Down: takes it)";
            else if (kinds::weapon_item(v) || kinds::chip_item(v))
                does = "taken";
            else
                does = "passes";
            if (name.empty())
                name = "decoration";
            break;
        case 3:
            name = first(Plane::P3,
                { Kind::Walker1OnEntry, Kind::Flyer, Kind::CyclingTrap, Kind::HazardObject, Kind::ShootableObject,
                    Kind::FixedGun, Kind::Walker2, Kind::FallingBlock, Kind::Walker3, Kind::AnimatedObject,
                    Kind::ReplacementPicture, Kind::RisingBlock, Kind::TimedEmitter, Kind::VerticalGun,
                    Kind::EnergyItem, Kind::Intercom, Kind::Step, Kind::TeleporterObject, Kind::Bridge,
                    Kind::HalfBridge, Kind::HalfWall, Kind::CheckpointObject, Kind::LandingDebris,
                    Kind::DarknessObject });
            // Killing outranks firing and standing: a value that kills and lies in the shot-away
            // rows reads "kills, is shot away".
            if (kills3(v))
                does = shotAway(v) ? "kills, is shot away" : "kills";
            else if (kinds::fixed_gun(v))
                does = shotAway(v) ? "fires, is shot away" : "fires";
            else if (shotAway(v))
                does = "is shot away";
            else if (kinds::step(v) || kinds::bridge(v) || kinds::half_bridge(v) || kinds::half_wall(v)
                || kinds::rising_block(v))
                does = "stands";
            else if (kinds::energy_item(v))
                does = "taken";
            else if (kinds::teleporter_object(v))
                does = "passes (Down: takes it)";
            else
                does = "passes";
            if (name.empty())
                name = "decoration";
            break;
        // This branch covers plane 4 and any other plane number. Timed hazards are tested first,
        // then 10 and 16, then any value up to 4 (including negatives) and 26.
        default:
            if (kinds::timed_hazard(v)) {
                name = kinds::name(Kind::TimedHazard);
                does = "kills in turn";
            } else if (v == 10 || v == 16) {
                name = "unseen block's telltale";
                does = "passes (shows an unseen block)";
            } else if (v <= 4 || v == 26) {
                name = "patrol marker (unseen)";
                does = "turns walkers";
            } else {
                name = "foreground";
                does = "passes";
            }
            break;
        }
        if (e.unseenBlock) {
            name += " on an unseen block";
            does = "stands";
        }
        return name;
    }

    // Reads one value per line, at most 832 of them. A line stoi cannot read becomes 0, and a
    // trailing carriage return is ignored because stoi stops there. A short or missing file is
    // padded with zeros, so callers can always index all eight blocks.
    std::vector<int> readRoom(const fs::path& file)
    {
        std::vector<int> v;
        std::ifstream in(file, std::ios::binary);
        std::string line;
        while (v.size() < 8 * kCellsPerRoom && std::getline(in, line)) {
            try {
                v.push_back(std::stoi(line));
            } catch (...) {
                v.push_back(0);
            }
        }
        v.resize(8 * kCellsPerRoom, 0);
        return v;
    }

    // A loaded plane strip. perRow defaults to 1, so the modulo in paintFrame never divides by
    // zero.
    struct Strip {
        cairo_surface_t* surface = nullptr;
        int perRow = 1;
    };

    // Copies one frame into the cell at x, y: the surface is offset by the frame's position, and
    // the cell clip cuts away the rest.
    void paintFrame(cairo_t* cr, const Strip& s, int frame, double x, double y)
    {
        if (!s.surface || frame < 0)
            return;
        const double fx = (frame % s.perRow) * kCell, fy = (frame / s.perRow) * kCell;
        // Frames past the file's last row are skipped. With 24 per row in an 864-pixel-tall file,
        // frame 431 starts at 816 and is drawn, while frame 432 starts at 864 and is skipped.
        if (fy + kCell > cairo_image_surface_get_height(s.surface))
            return;
        cairo_save(cr);
        cairo_rectangle(cr, x, y, kCell, kCell);
        cairo_clip(cr);
        cairo_set_source_surface(cr, s.surface, x - fx, y - fy);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
        cairo_restore(cr);
    }

} // namespace

int makeKindsSheet(const fs::path& runDir, const fs::path& outPng)
{
    // Every value placed, by plane, and the plane-4 pictures over unseen blocks.
    std::set<std::pair<int, int>> placed;
    std::set<std::pair<int, int>> unseen; // (plane, value) over an unseen block
    std::map<std::pair<int, int>, std::set<int>> levels;
    // Level folders are named level<n> and room files x<n>y<n>.txt, where n may be negative.
    // Anything else in the folders is ignored.
    static const std::regex roomName("x(-?[0-9]+)y(-?[0-9]+)\\.txt");
    static const std::regex levelName("level(-?[0-9]+)");
    std::error_code ec;
    for (const auto& dir : fs::directory_iterator(runDir, ec)) {
        std::smatch lm;
        std::string dn = dir.path().filename().string();
        if (!dir.is_directory() || !std::regex_match(dn, lm, levelName))
            continue;
        const int level = std::stoi(lm[1]);
        for (const auto& f : fs::directory_iterator(dir.path(), ec)) {
            std::string n = f.path().filename().string();
            if (!std::regex_match(n, roomName))
                continue;
            std::vector<int> r = readRoom(f.path());
            for (int k = 0; k < kCellsPerRoom; ++k) {
                // Blocks 0, 1, 2 and 5 hold the pictures of planes 1 to 4. Block 3 is read only
                // for the unseen-block test.
                const int values[4] = { r[k], r[kCellsPerRoom + k], r[2 * kCellsPerRoom + k], r[5 * kCellsPerRoom + k] };
                // A block-3 value below -1 marks the cell, except in levels 8 to 12, which never
                // count.
                const bool box = r[3 * kCellsPerRoom + k] < -1 && (level < 8 || level > 12);
                for (int p = 0; p < 4; ++p) {
                    // Zero in planes 2 to 4 means nothing is placed. Plane 1 keeps 0, the plain
                    // wall, so every room file records its plane-1 values.
                    if (p > 0 && values[p] == 0)
                        continue;
                    placed.insert({ p + 1, values[p] });
                    levels[{ p + 1, values[p] }].insert(level);
                }
                if (box) {
                    // The topmost plane with a picture is the one over the block: values {128, 0,
                    // 57, 0} give plane 3, value 57. Its levels are kept under the negated plane
                    // so they stay apart from the plain entry's.
                    int p = values[3] ? 4 : values[2] ? 3 : values[1] ? 2 : 1;
                    unseen.insert({ p, values[p - 1] });
                    levels[{ -p, values[p - 1] }].insert(level);
                }
            }
        }
    }
    // Given the plane-1 rule above, this set is empty only when no level folder held a matching
    // room file.
    if (placed.empty()) {
        std::fprintf(stderr, "kinds sheet: no level folders in %s\n", runDir.string().c_str());
        return 1;
    }

    Strip strips[4];
    const char* names[4] = { "PLAN1.png", "PLAN2.png", "PLAN3.png", "PLAN4.png" };
    for (int p = 0; p < 4; ++p) {
        strips[p].surface = cairo_image_surface_create_from_png((runDir / names[p]).string().c_str());
        if (cairo_surface_status(strips[p].surface) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "kinds sheet: cannot read %s\n", names[p]);
            // Destroys every strip opened so far, including the error surface of the one that
            // failed.
            for (int q = 0; q <= p; ++q)
                cairo_surface_destroy(strips[q].surface);
            return 1;
        }
        // Frames per row come from the file width, which is how paintFrame locates each frame.
        strips[p].perRow = std::max(1, cairo_image_surface_get_width(strips[p].surface) / kCell);
    }

    std::vector<Entry> entries;
    // Sets iterate in plane-then-value order, so the plain entries come first in that order,
    // followed by the unseen-block entries in the same order.
    for (const auto& pv : placed)
        entries.push_back({ pv.first, pv.second, false });
    for (const auto& pv : unseen)
        entries.push_back({ pv.first, pv.second, true });

    // Each entry: its two cells (a plane-1 tile as a two-by-two block and one cell of the plain
    // background) and three lines of text.
    constexpr int kEntryW = 4 * kCell + 176, kEntryH = 2 * kCell + 14, kCols = 6, kTop = 40;
    // Each entry is 368 by 110 pixels, six to a row: 6 * 368 + 16 gives a 2224-pixel-wide sheet,
    // and 50 entries need 9 rows, 1038 pixels tall.
    const int rows = int((entries.size() + kCols - 1) / kCols);
    const int W = kCols * kEntryW + 16, H = kTop + rows * kEntryH + 8;
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H);
    cairo_t* cr = cairo_create(out);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.12);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 16);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_move_to(cr, 8, 24);
    cairo_show_text(cr,
        "Kinds the shipped levels place: each on a plain wall (left) and a plain background (right); "
        "plane-1 tiles as a block of four");
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        const double x = 8 + double(i % kCols) * kEntryW, y = kTop + double(i / kCols) * kEntryH;
        // A plane-1 tile is drawn four times as a two-by-two block. In the column to its right,
        // the plain background sits above one more copy of the tile, and the text starts past this
        // three-cell-wide group.
        if (e.plane == 1 && !e.unseenBlock) {
            for (int j = 0; j < 4; ++j)
                paintFrame(cr, strips[0], e.value, x + (j % 2) * kCell, y + (j / 2) * kCell);
            paintFrame(cr, strips[0], kPlainBackground, x + 2 * kCell + 8, y);
            paintFrame(cr, strips[0], e.value, x + 2 * kCell + 8, y + kCell);
        } else {
            // Otherwise the picture is drawn once over the plain wall and once over the plain
            // background, half a cell down so the pair is centred in the entry's height. Unseen
            // plane-1 entries also take this branch.
            for (int side = 0; side < 2; ++side) {
                const double cx = x + side * (kCell + 8), cy = y + kCell / 2;
                paintFrame(cr, strips[0], side ? kPlainBackground : kPlainWall, cx, cy);
                paintFrame(cr, strips[e.plane - 1], e.value, cx, cy);
            }
        }
        std::string does;
        std::string name = describe(e, does);
        std::string where;
        // Gives, for example, "levels 1 3 7", in ascending order because the levels are kept in a
        // set.
        for (int l : levels[{ e.unseenBlock ? -e.plane : e.plane, e.value }])
            where += (where.empty() ? "levels " : " ") + std::to_string(l);
        const double tx = x + (e.plane == 1 && !e.unseenBlock ? 3 * kCell + 16 : 2 * kCell + 16);
        cairo_set_font_size(cr, 12);
        cairo_set_source_rgb(cr, 0.95, 0.9, 0.6);
        cairo_move_to(cr, tx, y + 16);
        cairo_show_text(cr, ("plane " + std::to_string(e.plane) + "  " + std::to_string(e.value)).c_str());
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_move_to(cr, tx, y + 34);
        cairo_show_text(cr, name.c_str());
        // Every effect beginning with "kills" is printed in red. Unseen-block entries always read
        // "stands", so they never are.
        const bool deadly = does.rfind("kills", 0) == 0;
        cairo_set_source_rgb(cr, deadly ? 1.0 : 0.6, deadly ? 0.45 : 0.9, deadly ? 0.4 : 0.6);
        cairo_move_to(cr, tx, y + 52);
        cairo_show_text(cr, does.c_str());
        cairo_set_font_size(cr, 10);
        cairo_set_source_rgb(cr, 0.6, 0.6, 0.65);
        cairo_move_to(cr, tx, y + 70);
        cairo_show_text(cr, where.c_str());
    }
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(out, outPng.string().c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(out);
    for (Strip& s : strips)
        cairo_surface_destroy(s.surface);
    if (!ok)
        std::fprintf(stderr, "kinds sheet: cannot write %s\n", outPng.string().c_str());
    // The result is 1 only when the PNG could not be written, and the strips have already been
    // released by this point.
    return ok ? 0 : 1;
}

} // namespace art
