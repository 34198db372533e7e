#include "room_builder.h"

#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cstring>

namespace cells_test {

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

int plane1Value(char c)
{
    switch (c) {
    case '#':
        return 0;
    case '[':
        return 8;
    case ']':
        return 7;
    case 'h':
        return 159;
    default:
        return 128;
    }
}

Room::Room()
    : g_(std::make_unique<game::Game>())
{
    for (int k = 1; k <= rooms::kCells; ++k) {
        g_->cells[k].f = 128;
        g_->cells[k].px = 1700;
        g_->cells[k].py = 1700;
    }
    // Shots parked above the room, as at room entry.
    for (int j = 1; j <= 5; ++j)
        g_->pula[j].y = -1700;
    g_->sound = 1;
    g_->l = 1;
    hero(1000, 1000); // out of the room until a test places him
}

Room& Room::plane1(std::initializer_list<const char*> rows)
{
    EXPECT_EQ(rows.size(), 8u);
    int row = 1;
    for (const char* text : rows) {
        EXPECT_EQ(std::strlen(text), 13u) << "row " << row;
        for (int column = 1; column <= 13 && text[column - 1] != 0; ++column)
            cell(row, column).f = plane1Value(text[column - 1]);
        ++row;
    }
    return *this;
}

Room& Room::hero(int x, int y, int facing)
{
    g_->xpos = g_->xpos2 = x;
    g_->ypos = g_->ypos2 = y;
    g_->playerRazworot = facing;
    return *this;
}

Room& Room::pass()
{
    g_->stop_prijok = 0;
    game::cell_pass(*g_);
    return *this;
}

} // namespace cells_test
