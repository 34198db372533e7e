// Walkers, the flyer, fixed guns and enemy shot motion, run through whole cell passes in tiny
// rooms with no walls, the hero far away unless a test places him.
#include "enemies_fixture.h"

#include "game/enemies/enemy_rules.h"
#include "support/temp_dir.h"

#include "platform/platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using enemies_test::Room;

namespace {

// Room with the game's own sounds loaded into the slots the enemy rules play, and a channel of
// its own for alerts, shots and landings, so a test can tell which sound went where.
class Walkers : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* names[27] = {};
        names[1] = "boom.wav";
        names[8] = "pushka1.wav";
        names[15] = "nogi1.wav";
        names[16] = "nogi2.wav";
        names[21] = "swistulka1.wav";
        names[22] = "swistulka2.wav";
        for (int n = 0; n < 27; ++n)
            if (names[n] != nullptr)
                g().sounds[n] = pl::LoadSound((testing_support::runDir() / "sounds" / names[n]).string());
        g().channel_alert = pl::AllocChannel();
        g().channel_fire = pl::AllocChannel();
        g().channel_boom = pl::AllocChannel();
        mark();
    }
    game::Game& g() { return room.g(); }
    void mark() { played = pl::test::PlayedSounds().size(); }
    // Sounds started since the last mark, as (sound number, channel) pairs.
    std::vector<std::pair<int, pl::Channel>> sinceMark()
    {
        std::vector<std::pair<int, pl::Channel>> out;
        const auto all = pl::test::PlayedSounds();
        for (size_t n = played; n < all.size(); ++n)
            for (int s = 0; s < 27; ++s)
                if (g().sounds[s] != 0 && g().sounds[s] == all[n].sound)
                    out.emplace_back(s, all[n].channel);
        mark();
        return out;
    }
    rooms::Cell& cell() { return room.cell(4, 7); } // left 288, top 144
    int x() { return 288 + cell().x; }

    Room room;
    size_t played = 0;
};

using Sounds = std::vector<std::pair<int, pl::Channel>>;

} // namespace

TEST_F(Walkers, PictureAdvanceAndStep)
{
    struct Case {
        int picture, next, dx;
    };
    // Speed 2: a step is 4 px, taken by the picture the walker had before its advance.
    const Case cases[] = { { 14, 15, 4 }, { 22, 24, 4 }, { 25, 14, 4 }, { 1, 2, -4 }, { 12, 1, -4 }, { 13, 14, -4 },
        { 26, 14, 0 }, { 55, 56, 4 }, { 58, 55, 4 }, { 59, 60, -4 }, { 62, 59, -4 }, { 119, 120, -4 }, { 122, 119, -4 },
        { 123, 124, 4 }, { 126, 123, 4 }, { 63, 63, 0 }, { 127, 127, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        cell().f4 = c.picture;
        cell().xs = 2;
        cell().x = 0;
        room.pass();
        EXPECT_EQ(cell().f4, c.next);
        EXPECT_EQ(cell().x, c.dx);
    }
}

TEST_F(Walkers, PauseHoldAndShotOfEachFamily)
{
    // The pause ends when the fire counter reaches 1024, in a step after family 1's rules and
    // before those of families 2 and 3: family 1 stands still for 24 turns, the others step
    // again in the turn of the reset and so stand for 23.
    struct Case {
        int picture, hold, kind, dx, dy, flight, still;
    };
    const Case cases[] = {
        { 14, 25, 1, 35, 0, 16, 24 }, // family 1, right
        { 2, 1, 2, -35, 0, -16, 24 }, // family 1, left
        { 56, 55, 13, 28, -8, 16, 23 }, // family 2, right
        { 60, 59, 12, -26, -8, -16, 23 }, // family 2, left
        { 124, 123, 14, 35, 2, 24, 23 }, // family 3, right
        { 120, 119, 15, -35, 2, -24, 23 }, // family 3, left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        Room fresh;
        room = std::move(fresh);
        SetUp();
        cell().f4 = c.picture;
        cell().xs = 1;
        cell().f4_time2 = 2; // walk time
        cell().t_y1 = 3; // the shot leaves at fire counter 1018
        int f = 0;
        while (cell().f4_fire != 1000 && f < 40) {
            room.pass();
            ++f;
        }
        ASSERT_EQ(cell().f4_fire, 1000);
        EXPECT_EQ(cell().f4, c.hold) << "the pause starts on the pause picture";
        Sounds start = sinceMark();
        ASSERT_FALSE(start.empty());
        EXPECT_EQ(start.back(), std::make_pair(15, g().channel_alert));

        const int at = x();
        for (int t = 1; t <= c.still; ++t) {
            room.pass();
            EXPECT_EQ(x(), at) << "turn " << t << " of the pause";
            EXPECT_EQ(cell().f4, c.hold);
            if (t == 18) {
                EXPECT_EQ(cell().px_go, c.kind);
                EXPECT_EQ(cell().px, at + c.dx);
                EXPECT_EQ(cell().py, 144 + c.dy);
                EXPECT_EQ(sinceMark(), (Sounds { { 16, g().channel_fire } }));
            } else if (t == 19) {
                EXPECT_EQ(cell().px, at + c.dx + c.flight);
            }
        }
        room.pass();
        EXPECT_EQ(std::abs(x() - at), 2) << "the walker steps again";
        EXPECT_EQ(cell().f4_fire, c.still == 24 ? 1 : 0) << "the pause ended at 1024";
    }
}

TEST_F(Walkers, TurnsAtTheRoomEdges)
{
    struct Case {
        const char* what;
        int column, picture, x, picture_after, x_after;
    };
    // Speed 2 (4 px); the step comes first, the edge test last in the turn.
    const Case cases[] = {
        { "family 1 past 600", 13, 20, 598, 12, 604 },
        { "family 1 past -24", 1, 5, -22, 24, -28 },
        { "family 1 as placed (26) at the edge", 13, 26, 601, 12, 604 },
        { "family 2 past 600", 13, 56, 598, 62, 604 },
        { "family 2 past -24, 2 px further right", 1, 60, -22, 58, -26 },
        { "family 3 exactly on 600", 13, 124, 596, 119, 604 },
        { "family 3 stepping over 600 walks on", 13, 124, 598, 125, 602 },
        { "family 3 past -24", 1, 120, -22, 123, -28 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rooms::Cell& w = room.cell(4, c.column);
        w = rooms::Cell {};
        w.f = 128;
        w.px = 1700;
        w.f4 = c.picture;
        w.xs = 2;
        w.x = c.x - Room::left(c.column);
        room.pass();
        EXPECT_EQ(w.f4, c.picture_after);
        EXPECT_EQ(Room::left(c.column) + w.x, c.x_after);
        w.f4 = 0;
    }
}

TEST_F(Walkers, FamiliesTwoAndThreeFaceTheHeroOnTheRoomEntryFrame)
{
    struct Case {
        int picture, hero_x, after;
    };
    // Faced, then stepped (speed 1) and advanced in the same turn.
    const Case cases[] = { { 57, 100, 60 }, { 61, 400, 56 }, { 121, 400, 124 }, { 125, 100, 120 }, { 57, 288, 58 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        cell() = rooms::Cell {};
        cell().f = 128;
        cell().f4 = c.picture;
        cell().xs = 1;
        room.hero(c.hero_x, 1000);
        room.enter();
        EXPECT_EQ(cell().f4, c.after);
    }
}

TEST_F(Walkers, FlyerTurnsAtTheRoomEdgesPausesAndDropsItsBomb)
{
    rooms::Cell& f = room.cell(2, 13); // left 576, top 48
    f.f4 = 27;
    f.xs = 1;
    int hi = -1000;
    for (int n = 0; n < 40; ++n) {
        room.pass();
        hi = std::max(hi, 576 + f.x);
    }
    EXPECT_EQ(hi, 584) << "it turns at 8 px right of the last column";
    EXPECT_EQ(f.f4, 28);

    // Pause after the walk time; the bomb at the shot moment + 1015, falling 20 px a turn.
    f.f4_time2 = 3;
    f.t_y1 = 1;
    f.f4_fire = 0;
    sinceMark();
    int n = 0;
    while (f.f4_fire != 1000 && n < 10) {
        room.pass();
        ++n;
    }
    ASSERT_EQ(f.f4_fire, 1000);
    EXPECT_EQ(sinceMark(), (Sounds { { 21, g().channel_alert } }));
    const int at = 576 + f.x;
    for (int t = 1; t <= 16; ++t)
        room.pass();
    EXPECT_EQ(f.px_go, 3);
    EXPECT_EQ(f.px, at);
    EXPECT_EQ(f.py, 48 + 40);
    EXPECT_EQ(sinceMark(), (Sounds { { 22, g().channel_fire } }));
    for (int t = 1; t <= 20; ++t)
        room.pass();
    EXPECT_EQ(f.px_go, 3) << "a bomb is never retired by its y";
    EXPECT_EQ(f.py, 88 + 20 * 20);
}

TEST_F(Walkers, FixedGunsFireTheirShotsFromTheirSpawnPoints)
{
    struct Case {
        int gun, kind, dx, dy, vx, vy;
    };
    const Case cases[] = { { 46, 9, -40, 0, -16, 0 }, { 47, 8, 38, 0, 16, 0 }, { 50, 4, -4, 23, 0, 20 },
        { 51, 5, -4, -23, 0, -20 }, { 52, 6, 0, 0, 0, 36 }, { 53, 11, 0, 0, 20, 0 }, { 54, 10, 0, 0, -20, 0 },
        { 97, 16, 0, 38, 0, 26 }, { 98, 17, 0, -36, 0, -26 }, { 99, 18, -38, 0, -26, 0 }, { 100, 19, 36, 0, 26, 0 },
        { 192, 20, -34, -4, -20, 0 }, { 193, 21, 38, -4, 20, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gun);
        cell() = rooms::Cell {};
        cell().f = 128;
        cell().px = 1700;
        cell().f4 = c.gun;
        cell().f4_time2 = 3; // period
        room.passes(2);
        EXPECT_EQ(cell().px_go, 0);
        sinceMark();
        room.pass();
        EXPECT_EQ(cell().px_go, c.kind);
        EXPECT_EQ(cell().px, 288 + c.dx);
        EXPECT_EQ(cell().py, 144 + c.dy);
        EXPECT_EQ(sinceMark(), (Sounds { { 8, g().channel_fire } }));
        room.pass();
        EXPECT_EQ(cell().px, 288 + c.dx + c.vx);
        EXPECT_EQ(cell().py, 144 + c.dy + c.vy);
    }

    // A gun whose object state is not 0 stays silent.
    cell() = rooms::Cell {};
    cell().f = 128;
    cell().px = 1700;
    cell().f4 = 47;
    cell().f4_time2 = 3;
    cell().zatichka3 = -1;
    room.passes(10);
    EXPECT_EQ(cell().px_go, 0);
}

TEST_F(Walkers, AGunReArmsOnlyOnceItsSlotIsFree)
{
    // Gun 47: the shot leaves at x 326 and flies 16 px a turn; at 646 the universal retire frees
    // it; the next turn re-arms the counter at -32, and 35 turns later the gun fires again.
    cell().f4 = 47;
    cell().f4_time2 = 3;
    std::vector<int> fired;
    for (int f = 1; f <= 130; ++f) {
        const int before = cell().px_go;
        room.pass();
        if (cell().px_go == 8 && (before != 8 || cell().px == 326))
            fired.push_back(f);
    }
    ASSERT_GE(fired.size(), 3u);
    EXPECT_EQ(fired[0], 3);
    EXPECT_EQ(fired[1] - fired[0], 56);
    EXPECT_EQ(fired[2] - fired[1], 56);
}

TEST_F(Walkers, GunWithPeriodZeroFiresInEveryTurn)
{
    cell().f4 = 46;
    for (int f = 0; f < 5; ++f) {
        room.pass();
        EXPECT_EQ(cell().px_go, 9);
        EXPECT_EQ(cell().px, 248);
    }
}

TEST_F(Walkers, VerticalShotsRetireBelowTheRoom)
{
    // Gun 52 in row 7 (top 288): 36 px a turn; past y 432 the shot is freed and stays there.
    rooms::Cell& c52 = room.cell(7, 3);
    c52.f4 = 52;
    c52.f4_time2 = 1;
    // Gun 97 in row 7, column 9: 26 px a turn from 326; freed past 432 and moved to -240.
    rooms::Cell& c97 = room.cell(7, 9);
    c97.f4 = 97;
    c97.f4_time2 = 1;
    room.pass(); // both fire
    ASSERT_EQ(c52.px_go, 6);
    ASSERT_EQ(c97.px_go, 16);
    room.passes(4);
    EXPECT_EQ(c52.py, 288 + 4 * 36);
    EXPECT_EQ(c52.px_go, 6);
    EXPECT_EQ(c97.py, 326 + 4 * 26);
    room.pass();
    EXPECT_EQ(c52.px_go, 0);
    EXPECT_EQ(c52.py, 468);
    EXPECT_EQ(c97.px_go, 0);
    EXPECT_EQ(c97.py, -240);
}

TEST_F(Walkers, ShotsMoveByTheirKindInAnyCell)
{
    struct Case {
        int kind, vx, vy;
    };
    const Case cases[] = { { 1, 16, 0 }, { 2, -16, 0 }, { 3, 0, 20 }, { 4, 0, 20 }, { 5, 0, -20 }, { 6, 0, 36 },
        { 7, 0, 0 }, { 8, 16, 0 }, { 9, -16, 0 }, { 10, -20, 0 }, { 11, 20, 0 }, { 12, -16, 0 }, { 13, 16, 0 },
        { 14, 24, 0 }, { 15, -24, 0 }, { 16, 0, 26 }, { 17, 0, -26 }, { 18, -26, 0 }, { 19, 26, 0 }, { 20, -20, 0 },
        { 21, 20, 0 }, { 22, -4, 0 }, { 23, 4, 0 }, { 26, 10, 0 }, { -3, 0, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        cell().px = 300;
        cell().py = 200;
        cell().px_go = c.kind;
        room.pass();
        EXPECT_EQ(cell().px, 300 + c.vx);
        EXPECT_EQ(cell().py, 200 + c.vy);
    }
}

TEST_F(Walkers, FarOffShotsAreFreedWhateverTheCellHolds)
{
    struct Case {
        int x, kind_after;
    };
    const Case cases[] = { { 641, 0 }, { 640, 5 }, { -96, 5 }, { -97, 0 }, { 1700, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        cell().px = c.x;
        cell().py = 20; // kind 5 flies up 20 px: still far from the room's top retire
        cell().px_go = 5;
        room.pass();
        EXPECT_EQ(cell().px_go, c.kind_after);
    }
}

TEST_F(Walkers, CyclingTrapFollowsItsTimer)
{
    cell().f4 = 32;
    cell().f3_time = -1; // 0 in the first turn, after its advance
    std::vector<int> pictures;
    for (int f = 0; f < 1 + 96; ++f) {
        room.pass();
        pictures.push_back(cell().f4);
    }
    EXPECT_EQ(pictures[0], 32) << "timer 0 leaves the picture";
    // From the second turn a 48-turn cycle: 13 turns of 29, one of 30, one of 31, 33 of 32.
    for (int n = 1; n <= 96; ++n) {
        const int phase = (n - 1) % 48;
        const int expected = phase < 13 ? 29 : phase == 13 ? 30 : phase == 14 ? 31 : 32;
        EXPECT_EQ(pictures[n], expected) << "turn " << n;
    }
}

TEST(WalkerFlags, VerticalGunFlagFollowsTheCellsObject)
{
    Room room;
    game::Game& g = room.g();
    for (const int object : { 202, 203, 201, 0 }) {
        g.i7 = object;
        g.i8 = 1700;
        game::walkers_guns_and_blocks(g);
        EXPECT_EQ(g.i7_j, object == 202 || object == 203 ? 1 : 0) << object;
    }
}

// How each fixed gun retires the shot in its cell's slot by its y, row by row as the rules give
// them (kind 7 rides the slot, as it never moves). The x limits (728, -96) free a shot just as
// the universal retire beyond 640 and -96 does in the same turn, so no turn tells them apart.
TEST(GunRetire, ByTheShotsYForEachGun)
{
    constexpr int32_t kKept = 1000000; // y left where it was
    struct Row {
        int32_t gun;
        bool below, above; // freed past y 432, past y -48
        int32_t y_below, y_above;
    };
    const Row rows[] = {
        { 46, true, true, kKept, kKept },
        { 47, true, true, kKept, kKept },
        { 50, true, true, -144, -240 },
        { 51, true, true, -144, -240 },
        { 52, true, true, kKept, -240 },
        { 53, true, true, kKept, kKept },
        { 54, true, true, kKept, kKept },
        { 97, true, true, -240, -240 },
        { 98, true, true, -240, -240 },
        { 99, true, true, kKept, kKept },
        { 100, true, true, kKept, kKept },
        { 192, true, true, kKept, kKept },
        { 193, true, true, kKept, kKept },
        { 0, false, false, kKept, kKept }, // no gun: nothing retires by y
        { 45, false, false, kKept, kKept },
        { 101, false, false, kKept, kKept },
        { 202, false, false, kKept, kKept },
    };
    for (const Row& r : rows) {
        struct Place {
            int32_t y;
            bool freed;
            int32_t y_after;
        };
        const Place places[] = {
            { 433, r.below, r.below && r.y_below != kKept ? r.y_below : 433 },
            { 432, false, 432 },
            { -49, r.above, r.above && r.y_above != kKept ? r.y_above : -49 },
            { -48, false, -48 },
        };
        for (const Place& p : places) {
            SCOPED_TRACE(testing::Message() << "object " << r.gun << ", shot at y " << p.y);
            Room room;
            game::Game& g = room.g();
            g.i = 144;
            g.i2 = 288;
            g.i7 = r.gun;
            g.i7b = 5; // the period: the gun neither fires nor re-arms at counter 0
            g.i8c = 0;
            g.i20 = 0;
            g.i8 = 300;
            g.i8b = p.y;
            g.i8f = 7;
            game::walkers_guns_and_blocks(g);
            EXPECT_EQ(g.i8f, p.freed ? 0 : 7);
            EXPECT_EQ(g.i8b, p.y_after);
            EXPECT_EQ(g.i8, 300);
        }
    }
}
