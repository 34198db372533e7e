/*
 * Builds the fixture's game state and runs it through the same steps the frame loop uses: per-room
 * reset, room-entry set-up and one cell pass, then one cell pass per later frame. A global test
 * environment opens the headless display before any test runs.
 */
#include "enemies_fixture.h"

#include "game/cells/cell_steps.h"
#include "game/rooms/room_entry.h"
#include "game/rooms/room_steps.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cstring>

namespace enemies_test {

namespace {
    // Every test of this binary runs on the headless platform with the game's display open.
    class HeadlessPlatform : public ::testing::Environment {
    public:
        void SetUp() override
        {
            pl::Init(pl::Backend::Headless);
            pl::Graphics(640, 480);
        }
    };
    const auto* const kPlatform = ::testing::AddGlobalTestEnvironment(new HeadlessPlatform);
} // namespace

Room::Room()
    : g_(std::make_unique<game::Game>())
{
    // Cells are numbered 1..kCells; each starts as background with its shot parked at 1700, 1700.
    for (int k = 1; k <= rooms::kCells; ++k) {
        g_->cells[k].f = 128;
        g_->cells[k].px = 1700;
        g_->cells[k].py = 1700;
    }
    g_->sound = 1;
    g_->l = 1;
    g_->time = 1;
    g_->player_sprite = 1;
    hero(1000, 1000);
}

Room& Room::plane1(std::initializer_list<const char*> rows)
{
    EXPECT_EQ(rows.size(), 8u);
    int row = 1;
    for (const char* text : rows) {
        EXPECT_EQ(std::strlen(text), 13u) << "row " << row;
        // A short row stops at its terminator, so its remaining cells keep their background value.
        for (int column = 1; column <= 13 && text[column - 1] != 0; ++column)
            cell(row, column).f = text[column - 1] == '#' ? 0 : 128;
        ++row;
    }
    return *this;
}

Room& Room::hero(int x, int y, int sprite)
{
    g_->xpos = g_->xpos2 = x;
    g_->ypos = g_->ypos2 = y;
    g_->player_sprite = sprite;
    return *this;
}

Room& Room::enter()
{
    g_->new_xy = 1;
    g_->new_xy2 = 1;
    game::per_room_reset(*g_);
    game::room_entry_setup(*g_);
    game::cell_pass(*g_);
    // Only the entry pass sees new_xy set; new_xy2 stays 1 afterwards.
    g_->new_xy = 0;
    return *this;
}

Room& Room::pass()
{
    // Time advances before the pass, and stop_prijok is cleared every frame.
    g_->time += 1;
    g_->stop_prijok = 0;
    game::cell_pass(*g_);
    return *this;
}

Room& Room::passes(int n)
{
    for (int f = 0; f < n; ++f)
        pass();
    return *this;
}

} // namespace enemies_test
