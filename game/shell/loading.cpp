// The loading screen, the level start at its end, the run reset after it, and the start point
// of a level (built in for the first eight levels, read from the level's start-point file for
// the others).
#include "common/value_text.h"
#include "game/base/notice.h"
#include "game/shell/screens.h"
#include "game/state/game.h"

#include <array>
#include <string>

namespace game {

namespace {
    struct StartPoint {
        int room_x, room_y, x, y;
    };
    // Where the hero arrives in levels 0 to 7.
    constexpr std::array<StartPoint, 8> kBuiltInStartPoints { {
        { 0, 1, 336, 156 },
        { 1, 1, 336, 204 },
        { 1, 1, 192, 60 },
        { 1, 1, 432, 204 },
        { 1, 3, 144, 252 },
        { 4, 4, 240, 204 },
        { 2, 1, 144, 156 },
        { 1, 1, 336, 156 },
    } };

    std::string room_file(int level, int x, int y)
    {
        return "level" + std::to_string(level) + "\\x" + std::to_string(x) + "y" + std::to_string(y) + ".txt";
    }

    // Levels numbered 778 and above are probed for the rooms they have.
    void find_room_extents(Game& g)
    {
        g.level_x_min = 0;
        g.level_y_min = 0;
        g.level_x_max = 0;
        g.level_y_max = 0;
        for (g.level_x = -50; g.level_x <= 50; ++g.level_x) {
            for (g.level_y = -50; g.level_y <= 50; ++g.level_y) {
                if (pl::FileType(room_file(g.l, g.level_x, g.level_y)) != 1)
                    continue;
                if (g.level_x < g.level_x_min)
                    g.level_x_min = g.level_x;
                else if (g.level_y < g.level_y_min)
                    g.level_y_min = g.level_y;
                else if (g.level_x > g.level_x_max)
                    g.level_x_max = g.level_x;
                else if (g.level_y > g.level_y_max)
                    g.level_y_max = g.level_y;
            }
        }
    }
}

Screen loading_screen(Game& g)
{
    for (;;) {
        pl::TileImage(g.tile_black, 0, 0);
        pl::DrawImage(g.load1, 0, 344 * g.zoom2);
        g.load3_time = static_cast<int>(pl::Rnd(0, 50));
        if (g.load3_time >= 7)
            pl::DrawImage(g.load3, 523 * g.zoom, 345 * g.zoom2);
        g.load_time += 1;
        if (g.load_time == 50 && g.go == 1) {
            level_start(g);
            return Screen::Play;
        }
        present(-1);
        pl::Cls();
        if (g.load_time < 100)
            continue;
        g.Load = 1;
        g.new_xy = 1;
        g.tabt_y1 = 1;
        g.tabt_y2 = 192;
        run_reset(g);
        return g.intro == 1 ? Screen::Title : Screen::Play;
    }
}

void level_start(Game& g)
{
    if (g.l > 777)
        find_room_extents(g);
    g.end_level = 0;
    g.intro = 0;
    g.go = 0;
    g.level_x = g.old_level_X;
    g.level_y = g.old_level_Y;
    g.xkr = g.oldX;
    g.ykr = g.oldY;
    run_reset(g);
}

void run_reset(Game& g)
{
    g.level_x = g.old_level_X;
    g.level_y = g.old_level_Y;
    g.xpos = 500;
    g.ypos = -10000;
    g.weapon_energy = 0;
    g.weapon = 0;
    g.block_right = 1;
    g.block_left = 1;
    g.hotba = 0;
    g.player_sprite = 34;
    g.playerRazworot = 2;
    g.alpha1 = 0.0f;
    g.stop_prijok = 1;
    for (int j = 1; j <= 5; ++j)
        g.pula[static_cast<size_t>(j)].y = -144;
    // The hero arrives at the respawn point by the teleport sequence.
    g.player_function = 7;
    g.tele_sprite = 8;
    g.respaun = 1;
}

namespace {
    // What is wrong with a start point's four lines of numbers, "" when nothing.
    std::string start_point_fault(const vtext::Lines& in)
    {
        if (in.count() == 0)
            return "is empty";
        for (size_t i = 1; i <= 4; ++i) {
            const std::string& line = in.line(i);
            size_t at = line.find_first_not_of(" \t");
            if (at != std::string::npos && (line[at] == '-' || line[at] == '+'))
                ++at;
            if (i > in.count() || at == std::string::npos || at >= line.size() || line[at] < '0' || line[at] > '9')
                return i > in.count() ? "is cut short: " + std::to_string(in.count()) + " of its 4 lines"
                                      : "is garbled: line " + std::to_string(i) + " is no number";
        }
        return {};
    }
} // namespace

void start_point(Game& g)
{
    if (g.l >= 0 && g.l <= 7) {
        const StartPoint& p = kBuiltInStartPoints[static_cast<size_t>(g.l)];
        g.old_level_X = p.room_x;
        g.old_level_Y = p.room_y;
        g.oldX = p.x;
        g.oldY = p.y;
    }
    g.shadow1 = 0;
    if (g.l > 7) {
        const std::string path = "level" + std::to_string(g.l) + "\\startpoint.txt";
        if (pl::FileType(path) != 1) {
            if (pl::NameTaken(path))
                tell(g, pl::ShownPath(pl::ResolvePath(path)) + " not read: "
                        + (pl::FileType(path) == 2 ? "a folder stands in its place" : "it cannot be read"));
            // The level starts from the respawn point already held; the loading screen's
            // backdrop covers this text before the next present.
            pl::DrawText("net faila", 336, 450);
            pend_game_start(g);
            return;
        }
        vtext::Lines in;
        vtext::read_lines(path, in, 4);
        // Taken as read all the same (a line missing or no number is 0); the level maker is told.
        if (const std::string fault = start_point_fault(in); !fault.empty())
            tell(g, pl::ShownPath(pl::ResolvePath(path)) + " " + fault);
        g.old_level_X = in.value(1);
        g.old_level_Y = in.value(2);
        g.oldX = in.value(3);
        g.oldY = in.value(4);
        g.line = in.line(4);
    }
    g.zatichka_2 = 1;
    g.chip = 0;
    pend_game_start(g);
}

void pend_game_start(Game& g)
{
    g.load_time = static_cast<int>(pl::Rnd(0, 50));
    g.go = 1;
    g.indicator_chip_time = 0;
    g.Load = 1;
    g.new_xy = 1;
}

} // namespace game
