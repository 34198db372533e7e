// A small world for the rooms tests: a fresh working folder, the headless display, a game state
// on the heap, room files and room-state files made from a few setters, and a frame that runs
// the rooms subsystem's steps in the frame loop's order (the other subsystems' steps left out).
#pragma once

#include "common/room_file.h"
#include "common/value_text.h"
#include "game/rooms/room_state.h"
#include "game/rooms/room_steps.h"
#include "game/state/game.h"
#include "platform/platform.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace rooms_test {

class RoomsTest : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    std::unique_ptr<game::Game> owner;
    game::Game& g;

    RoomsTest()
        : owner(initialised())
        , g(*owner)
    {
    }

    static std::unique_ptr<game::Game> initialised()
    {
        pl::Init(pl::Backend::Headless);
        pl::Graphics(640, 480);
        return std::make_unique<game::Game>();
    }

    // A room file whose cells are set by `set` (cell k's record, k from 1).
    void write_room(int l, int x, int y, const std::function<void(int, rooms::Cell&)>& set = {})
    {
        rooms::CellRecord c {};
        if (set)
            for (int k = 1; k <= rooms::kCells; ++k)
                set(k, c[k]);
        std::filesystem::create_directories(dir.path() / ("level" + std::to_string(l)));
        ASSERT_TRUE(rooms::write_room_file(rooms::room_file_name(l, x, y), c));
    }

    // A room-state file of 104 lines, value(k) for line k.
    void write_state(const char* folder, int x, int y, const std::function<int(int)>& value)
    {
        std::string text;
        for (int k = 1; k <= rooms::kCells; ++k)
            vtext::append_line(text, value(k));
        dir.write(std::string(folder) + "/x" + std::to_string(x) + "y" + std::to_string(y) + ".txt", text);
    }

    std::string state_text(const char* folder, int x, int y) const
    {
        return dir.read(std::string(folder) + "/x" + std::to_string(x) + "y" + std::to_string(y) + ".txt");
    }
    bool state_exists(const char* folder, int x, int y) const
    {
        return dir.exists(std::string(folder) + "/x" + std::to_string(x) + "y" + std::to_string(y) + ".txt");
    }

    static std::string zero_state()
    {
        std::string t;
        for (int k = 0; k < rooms::kCells; ++k)
            t += "0\r\n";
        return t;
    }

    void set_cell_origins()
    {
        for (int c = 1; c <= 14; ++c)
            g.a[c] = 48 * (c - 1);
        for (int r = 1; r <= 9; ++r)
            g.b[r] = 48 * (r - 1);
    }

    // One frame of the rooms subsystem's steps; true when it was a capture frame.
    bool frame()
    {
        bool capture = game::room_step(g) == game::RoomStep::Capture;
        for (;;) {
            if (!capture) {
                game::room_loader(g);
                if (g.new_xy == 2)
                    game::room_entry_setup(g);
                if (g.new_xy == 3)
                    g.new_xy = 0;
            }
            if (game::transition_capture(g)) {
                game::room_step_after_capture(g);
                capture = false;
                continue;
            }
            break;
        }
        pl::SetAlpha(1);
        pl::Flip(0);
        pl::Cls();
        return capture;
    }

    // Draw calls of the kind and text given, since RecordDraws(true).
    static int texts_drawn(const std::string& text, float x, float y)
    {
        int n = 0;
        for (auto& d : pl::test::Draws())
            if (d.kind == pl::test::DrawCall::Text && d.text == text && d.x == x && d.y == y)
                ++n;
        return n;
    }
};

} // namespace rooms_test
