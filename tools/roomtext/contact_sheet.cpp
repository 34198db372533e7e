/*
 * Draws every room of one level folder into a single offscreen picture and saves it as a PNG.
 * writeContactSheet collects the room files by their x<X>y<Y>.txt names and finds the rooms'
 * bounding box, then sizes a headless display to hold it. It loads the plane strips into a fresh
 * Game through loadStrips, reads each room's cells into that Game, moves the drawing origin to the
 * room's slot and calls the game's own room and foreground drawing. Last, it grabs the whole
 * display and writes it out; the display must exist before the strips are loaded and the rooms
 * drawn.
 */
#include "contact_sheet.h"

#include "common/room_file.h"
#include "game/render/render_steps.h"
#include "game/state/game.h"
#include "platform/platform.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <memory>
#include <regex>
#include <vector>

namespace fs = std::filesystem;

namespace roomtext {

namespace {

    constexpr int kRoomW = rooms::kColumns * rooms::kCellSize; // 624
    constexpr int kRoomH = rooms::kRows * rooms::kCellSize; // 384
    constexpr int kGap = 16; // black between the rooms

    // One room file, with the room coordinates taken from its name, for example "x-1y2.txt" gives
    // x -1, y 2.
    struct Found {
        int x, y;
        fs::path path;
    };

    // The plane strips, loaded as the game's start-up loads them.
    bool loadStrips(game::Game& g, const std::string& pictureDir, std::string& error)
    {
        struct Strip {
            pl::Image* image;
            const char* name;
            int frames, flags;
        };
        const Strip strips[] = {
            { &g.tab, "PLAN1.png", 432, pl::DYNAMICIMAGE },
            { &g.tab3, "PLAN2.png", 384, pl::DEFAULT_IMAGE_FLAGS },
            { &g.tab4, "PLAN3.png", 384, pl::DEFAULT_IMAGE_FLAGS },
            { &g.tab5, "PLAN4.png", 64, pl::DEFAULT_IMAGE_FLAGS },
        };
        // The mask colour is set before any strip is loaded.
        pl::SetMaskColor(255, 0, 255);
        for (const Strip& s : strips) {
            std::string path = (fs::path(pictureDir) / s.name).string();
            *s.image = pl::LoadAnimImage(path, rooms::kCellSize, rooms::kCellSize, 0, s.frames, s.flags);
            // A zero handle is a failed load; the first failure stops the loop, so the later
            // strips stay unloaded.
            if (*s.image == 0) {
                error = "cannot read " + path;
                return false;
            }
        }
        return true;
    }

} // namespace

bool writeContactSheet(
    const std::string& levelDir, const std::string& pictureDir, const std::string& outPng, std::string& error)
{
    std::vector<Found> found;
    // Files whose names do not match are skipped, and coordinates may be negative.
    static const std::regex name("x(-?[0-9]+)y(-?[0-9]+)\\.txt");
    std::error_code ec;
    for (const auto& f : fs::directory_iterator(levelDir, ec)) {
        std::smatch m;
        std::string n = f.path().filename().string();
        if (f.is_regular_file() && std::regex_match(n, m, name))
            found.push_back({ std::stoi(m[1]), std::stoi(m[2]), f.path() });
    }
    // A folder that cannot be listed and a folder with no matching files both give the same
    // message.
    if (ec || found.empty()) {
        error = "no room files in " + levelDir;
        return false;
    }
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
    for (const auto& f : found) {
        minX = std::min(minX, f.x);
        maxX = std::max(maxX, f.x);
        minY = std::min(minY, f.y);
        maxY = std::max(maxY, f.y);
    }
    // This caps the picture size. A span of 40 still allows 41 rooms across, for a width of 41 *
    // 640 + 16 = 26256 pixels.
    if (maxX - minX > 40 || maxY - minY > 40) {
        error = "the rooms of " + levelDir + " spread over more than 40 rooms";
        return false;
    }

    // One offscreen display holds the whole level; each room is drawn with its corner as the
    // origin, so the game's drawing places every cell as it would on the room's own screen.
    pl::Init(pl::Backend::Headless);
    // Each room takes its own size plus one gap, with one more gap at the far edge; rooms from x
    // -1 to 1 make 3 * 640 + 16 = 1936 pixels.
    const int width = (maxX - minX + 1) * (kRoomW + kGap) + kGap;
    const int height = (maxY - minY + 1) * (kRoomH + kGap) + kGap;
    pl::Graphics(width, height);
    auto g = std::make_unique<game::Game>();
    if (!loadStrips(*g, pictureDir, error))
        return false;
    pl::SetBlend(pl::ALPHABLEND);
    g->zoom = 1.0f;
    g->zoom2 = 1.0f;
    pl::SetScale(1.0f, 1.0f);
    // Fills entries 1 to kColumns + 1 with multiples of the cell size, so a[1] is 0 and a[14] is
    // 624, the room width; b is filled the same way up to 384.
    for (int i = 1; i <= rooms::kColumns + 1; ++i)
        g->a[static_cast<size_t>(i)] = (i - 1) * rooms::kCellSize;
    for (int i = 1; i <= rooms::kRows + 1; ++i)
        g->b[static_cast<size_t>(i)] = (i - 1) * rooms::kCellSize;
    pl::Cls();
    for (const auto& f : found) {
        // Cleared before each read, so nothing of the previous room is left in fields this file
        // does not set.
        g->cells = rooms::CellRecord {};
        if (!rooms::read_room_file(f.path.string(), g->cells)) {
            error = "cannot read " + f.path.string();
            return false;
        }
        // The room at (minX + 1, minY) gets its corner at (16 + 640, 16) = (656, 16).
        pl::SetOrigin(static_cast<float>(kGap + (f.x - minX) * (kRoomW + kGap)),
            static_cast<float>(kGap + (f.y - minY) * (kRoomH + kGap)));
        game::draw_room(*g);
        game::draw_foreground(*g);
    }

    // The pixmap is freed whether or not the save worked, and only then is the result checked.
    pl::Pixmap picture = pl::GrabPixmap(0, 0, width, height);
    bool saved = pl::SavePixmapPNG(picture, outPng);
    pl::FreePixmap(picture);
    if (!saved) {
        error = "cannot write " + outPng;
        return false;
    }
    return true;
}

} // namespace roomtext
