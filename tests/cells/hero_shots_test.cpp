// Hero shots against walls, invisible boxes, destructible blocks and objects: where the
// explosions stand, which frames test which shots, the pending hit one turn later, the fate
// table, the block margins left by earlier tiles and the weapon-4 kill ring.
#include "room_builder.h"
#include "support/silent_sound.h"

#include "game/cells/cell_rules.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <vector>

using cells_test::Room;

namespace {

// Every case builds on the cell at row 5, column 5; nothing else in the room is set unless a case
// says so.
constexpr int kRow = 5, kColumn = 5;
// Room::left(5) and Room::top(5) are both 48 × (5 − 1) = 192, so X and Y are the tested cell's
// left and top in pixels.
constexpr int X = 192, Y = 192;

// Puts slot j in play: kind, picture and position.
void shot(game::Game& g, int j, int go, int picture, int x, int y) { g.pula[j] = { go, x, y, picture }; }

// One explosion as read back from g.booms. The expectation lists use the same four fields, so the
// output of started() and the wanted list compare field by field.
struct Boom {
    int slot, frame, x, y;
};

// Every explosion slot that was started, in slot order.
std::vector<Boom> started(const game::Game& g)
{
    std::vector<Boom> out;
    // Slot 0 is skipped because the weapon-4 tests read booms[0].boom as a running counter, not as
    // an explosion. A boom of 1 is what marks a started slot.
    for (int n = 1; n <= 30; ++n)
        if (g.booms[n].boom == 1)
            out.push_back({ n, g.booms[n].frame, g.booms[n].x, g.booms[n].y });
    return out;
}

void expectBooms(const game::Game& g, const std::vector<Boom>& want)
{
    const std::vector<Boom> got = started(g);
    // ASSERT_EQ returns from this helper on a count mismatch, so the indexed loop below never
    // reads past the end of got.
    ASSERT_EQ(got.size(), want.size());
    for (size_t n = 0; n < want.size(); ++n) {
        // Tracing the wanted slot number shows which explosion of a multi-explosion case differed.
        SCOPED_TRACE(want[n].slot);
        EXPECT_EQ(got[n].slot, want[n].slot);
        EXPECT_EQ(got[n].frame, want[n].frame);
        EXPECT_EQ(got[n].x, want[n].x);
        EXPECT_EQ(got[n].y, want[n].y);
    }
}

} // namespace

// ---- walls and invisible boxes -------------------------------------------------------------

struct WallShotCase {
    const char* name;
    void (*setup)(Room&);
    std::vector<Boom> booms;
    // slot is the shot slot whose go and y are read after the pass. A yAfter of -100 is where a
    // stopped shot ends up in these expectations, while an untested shot keeps its starting y.
    int slot, goAfter, yAfter;
};

// Each case gets a fresh Room and exactly one pass, so nothing carries over from one case to the
// next.
TEST(HeroShots, ExplosionsAtWallsAndInvisibleBoxes)
{
    const WallShotCase cases[] = {
        { "weapon 1 in flight into a solid tile: cell left + 36",
            [](Room& r) {
                // f = 0 is the solid tile, the same value plane1Value gives '#'.
                r.cell(kRow, kColumn).f = 0;
                shot(r.g(), 1, 1, 1, 200, 200);
                // weapon_pula[weapon][slot] of 2 marks a frame in flight and 1 a launch frame. The
                // expected y of 178 is the shot's 200 less 22, the same subtraction the Y + 9 - 22
                // case spells out.
                r.g().weapon_pula[1][1] = 2;
            },
            { { 1, -1, X + 36, 178 } }, 1, 0, -100 },
        { "weapon 2 in flight",
            [](Room& r) {
                r.cell(kRow, kColumn).f = 0;
                // Weapon 2 with picture 9: the explosion's y of 180 is 200 less 20, picture 9's by
                // in the flight table, and its x is X - 12 + 46 = 226.
                shot(r.g(), 2, 3, 9, 200, 200);
                r.g().weapon_pula[2][2] = 2;
            },
            { { 2, -1, X - 12 + 46, 180 } }, 2, 0, -100 },
        { "weapon 5 in flight: three explosions 24 px apart, slot stays busy",
            [](Room& r) {
                r.cell(kRow, kColumn).f = 0;
                // Picture 27 has a flight by of 10, so the three explosions start at y 170 − 10 =
                // 160 and step down 24 px to 184 and 208. go keeps 10 even though y is parked at
                // -100.
                shot(r.g(), 1, 10, 27, 200, 170);
                r.g().weapon_pula[5][1] = 2;
            },
            { { 1, 0, X + 66 - 32, 160 }, { 2, 0, X + 48 - 32, 184 }, { 3, 0, X + 62 - 32, 208 } }, 1, 10, -100 },
        { "weapon 1 in its launch frame: explosion at the shot",
            [](Room& r) {
                r.cell(kRow, kColumn).f = 0;
                // The launch-frame explosion stands at the shot less picture 5's launch offsets
                // bbx 10 and bby 22: (200 − 10, 200 − 22) = (190, 178).
                shot(r.g(), 2, 2, 5, 200, 200);
                r.g().weapon_pula[1][2] = 1;
            },
            { { 2, -1, 190, 178 } }, 2, 0, -100 },
        { "weapon 5 in its launch frame",
            [](Room& r) {
                r.cell(kRow, kColumn).f = 0;
                // Picture 28 has launch offsets bbx 2, bby 10, bbxb -16 and bbxc -2. The expected
                // x values match 200 − 2 = 198, 200 + 16 = 216 and 200 + 2 = 202, and y runs from
                // 180 − 10 = 170 down in steps of 24, in explosion slots 7 to 9 with frame 8.
                shot(r.g(), 3, 9, 28, 200, 180);
                r.g().weapon_pula[5][3] = 1;
            },
            { { 7, 8, 198, 170 }, { 8, 8, 216, 194 }, { 9, 8, 202, 218 } }, 3, 9, -100 },
        { "a launch frame lets shots in flight pass solid tiles",
            [](Room& r) {
                r.cell(kRow, kColumn).f = 0;
                shot(r.g(), 1, 1, 1, 200, 200);
                r.g().weapon_pula[1][1] = 2;
                // Because a launch frame exists somewhere in this pass, slot 1's flight over the
                // solid tile is not tested: no explosion, go stays 1 and y stays 200.
                r.g().weapon_pula[2][2] = 1; // slot 2 fired this frame, far away
            },
            {}, 1, 1, 200 },
        { "... but not invisible boxes, met with launch offsets and picture 8",
            [](Room& r) {
                // A t_y1 of -3 is an invisible box over the whole cell (band 0 to 48 in the band
                // table). Unlike the solid tile, it still stops slot 1 here, using picture 1's
                // launch offsets (190, 178) and frame 8.
                r.cell(kRow, kColumn).t_y1 = -3;
                shot(r.g(), 1, 1, 1, 200, 200);
                r.g().weapon_pula[1][1] = 2;
                r.g().weapon_pula[2][2] = 1;
            },
            { { 1, 8, 190, 178 } }, 1, 0, -100 },
        { "a box touching the tile's left edge does not hit",
            [](Room& r) {
                r.cell(kRow, kColumn).f = 0;
                // With the weapon-1 box spanning x to x + 32, a shot at X − 32 = 160 ends exactly
                // at the tile's left edge of 192, which does not count as overlap.
                shot(r.g(), 1, 1, 1, X - 32, 200);
                r.g().weapon_pula[1][1] = 2;
            },
            {}, 1, 1, 200 },
        { "one pixel further it does",
            [](Room& r) {
                r.cell(kRow, kColumn).f = 0;
                // At X − 31 the box reaches 193, one pixel into the tile.
                shot(r.g(), 1, 1, 1, X - 31, 200);
                r.g().weapon_pula[1][1] = 2;
            },
            { { 1, -1, X + 36, 178 } }, 1, 0, -100 },
        { "over two solid tiles: the lower cell number only",
            [](Room& r) {
                r.cell(kRow, kColumn - 1).f = 0;
                r.cell(kRow, kColumn).f = 0;
                // A shot box from 180 to 212 spans columns 4 and 5. Only column 4 explodes, at its
                // left of 144 plus 36 = 180.
                shot(r.g(), 1, 1, 1, 180, 200);
                r.g().weapon_pula[1][1] = 2;
            },
            { { 1, -1, X - 48 + 36, 178 } }, 1, 0, -100 },
        { "a solid tile with a box explodes once, at the tile",
            [](Room& r) {
                r.cell(kRow, kColumn).f = 0;
                r.cell(kRow, kColumn).t_y1 = -3;
                shot(r.g(), 1, 1, 1, 200, 200);
                // A solid tile and a box in one cell, tested in a launch frame, yield a single
                // explosion with the tile's frame -1, not the box's frame 8.
                r.g().weapon_pula[1][1] = 1;
            },
            { { 1, -1, 190, 178 } }, 1, 0, -100 },
        { "an idle slot in a flight frame takes the triple explosion",
            [](Room& r) {
                r.cell(kRow, kColumn).f = 0;
                // Slot 4 is idle (go 0, picture 0) but stands in the tile. The flight frame set
                // for slot 1 is enough for slot 4 to be tested, and its three explosions go to
                // slots 10 to 12, from y 200 downward 24 px apart.
                shot(r.g(), 4, 0, 0, 200, 200);
                r.g().weapon_pula[1][1] = 2;
            },
            { { 10, 0, X - 32, 200 }, { 11, 0, X - 32, 224 }, { 12, 0, X - 32, 248 } }, 4, 0, -100 },
        { "before any shot was fired nothing is tested",
            [](Room& r) {
                r.cell(kRow, kColumn).f = 0;
                // No weapon_pula entry is set, so there is neither a launch nor a flight frame and
                // the shot is left as placed.
                shot(r.g(), 1, 1, 1, 200, 200);
            },
            {}, 1, 1, 200 },
        { "boxes stop shots on level 10 too",
            [](Room& r) {
                // On level 10 boxes still stop shots, unlike the hero's walls in
                // solid_cells_test.cpp, where a box -4 on level 10 holds nothing back.
                r.g().l = 10;
                r.cell(kRow, kColumn).t_y1 = -3;
                shot(r.g(), 1, 1, 1, 200, 200);
                r.g().weapon_pula[1][1] = 2;
            },
            { { 1, -1, X + 36, 178 } }, 1, 0, -100 },
        { "box -2 ends 10 px below the top: shot just below it",
            [](Room& r) {
                r.cell(kRow, kColumn).t_y1 = -2;
                // Box -2 has the band 0 to 10. A shot at Y + 10 sits on the band's bottom and
                // passes, while the Y + 9 of the next case is inside it.
                shot(r.g(), 1, 1, 1, 200, Y + 10);
                r.g().weapon_pula[1][1] = 2;
            },
            {}, 1, 1, Y + 10 },
        { "box -2, shot 1 px higher",
            [](Room& r) {
                r.cell(kRow, kColumn).t_y1 = -2;
                shot(r.g(), 1, 1, 1, 200, Y + 9);
                r.g().weapon_pula[1][1] = 2;
            },
            { { 1, -1, X + 36, Y + 9 - 22 } }, 1, 0, -100 },
        { "a t_y1 below -5 stops shots with the band of the last box cell",
            [](Room& r) {
                r.cell(kRow, 2).t_y1 = -2;
                // -7 has no row of its own in the band table, so the 10 px band left by the -2 box
                // in column 2, met earlier in the pass, decides the outcome. Y + 5 lies inside it.
                r.cell(kRow, kColumn).t_y1 = -7;
                shot(r.g(), 1, 1, 1, 200, Y + 5);
                r.g().weapon_pula[1][1] = 2;
            },
            { { 1, -1, X + 36, Y + 5 - 22 } }, 1, 0, -100 },
        { "... and not below that band",
            [](Room& r) {
                r.cell(kRow, 2).t_y1 = -2;
                r.cell(kRow, kColumn).t_y1 = -7;
                // Y + 20 is below that 10 px band, so the shot passes the -7 cell untouched.
                shot(r.g(), 1, 1, 1, 200, Y + 20);
                r.g().weapon_pula[1][1] = 2;
            },
            {}, 1, 1, Y + 20 },
    };
    for (const WallShotCase& c : cases) {
        SCOPED_TRACE(c.name);
        Room room;
        c.setup(room);
        room.pass();
        expectBooms(room.g(), c.booms);
        EXPECT_EQ(room.g().pula[c.slot].go, c.goAfter);
        EXPECT_EQ(room.g().pula[c.slot].y, c.yAfter);
    }
}

// A picture of 0 or below keeps the box the slot had before.
TEST(HeroShots, PictureZeroKeepsTheLastBox)
{
    Room room;
    game::Game& g = room.g();
    // The shot sits at (-500, -500), outside every cell, so the passes only refresh the slot's
    // offsets and never hit anything.
    shot(g, 1, 1, 21, -500, -500);
    room.pass();
    // -14 and -34 are picture 21's wxb and wyb in the flight table.
    EXPECT_EQ(g.wxb[1], -14);
    EXPECT_EQ(g.wyb[1], -34);
    g.pula[1].frame = 0;
    room.pass();
    EXPECT_EQ(g.wxb[1], -14);
    // bx 8 is also picture 21's value, so frame 0 changed neither value.
    EXPECT_EQ(g.bx[1], 8);
    g.pula[1].frame = 27;
    room.pass();
    // -48 is picture 27's flight bxb.
    EXPECT_EQ(g.bxb[1], -48);
    g.pula[1].frame = 1; // keeps the weapon-5 offsets
    room.pass();
    EXPECT_EQ(g.bxb[1], -48);
    // 16 is picture 27's launch bbxc; pictures 1 to 8 leave bbxc as it was.
    EXPECT_EQ(g.bbxc[1], 16);
}

// ---- the tables, row by row, as the rules give them -----------------------------------------

constexpr int32_t K = 777; // a value the row leaves as it was (set before the turn)

// Shot hit box and flight explosion offsets by picture: every picture of every row, in a slot
// that changes from row to row; pictures 0 and below change nothing.
TEST(HeroShotTables, HitBoxAndFlightOffsetsByPicture)
{
    // Each row covers the inclusive picture range low to high and gives the eight values every
    // picture in it must produce. K marks a column the picture must leave alone.
    struct Row {
        int32_t low, high; // pictures
        int32_t wxa, wxb, wya, wyb, bx, by, bxb, bxc;
    };
    const Row rows[] = {
        { 1, 8, 0, -16, 0, -40, 10, 22, K, K },
        { 9, 10, 0, -20, 0, -38, 12, 20, K, K },
        { 11, 12, 0, -20, 0, -38, 84, 20, K, K },
        { 13, 13, 0, -10, 12, -16, 6, 4, K, K },
        { 14, 14, 0, -10, 6, -10, 6, 4, K, K },
        { 15, 15, 0, -10, 0, -4, 6, 4, K, K },
        { 16, 16, 0, -10, 4, -8, 6, 4, K, K },
        { 17, 17, 0, -10, 12, -16, 88, 4, K, K },
        { 18, 18, 0, -10, 6, -10, 88, 4, K, K },
        { 19, 19, 0, -10, 0, -4, 88, 4, K, K },
        { 20, 20, 0, -10, 4, -8, 88, 4, K, K },
        { 21, 23, 0, -14, 0, -34, 8, 18, K, K },
        { 24, 26, 0, -14, 0, -34, 86, 18, K, K },
        { 27, 27, 0, -14, 0, 28, -66, 10, -48, -62 },
        { 28, 28, 0, -14, 0, 28, 2, 10, -16, -2 },
        { 29, 40, 0, -16, 0, -40, 86, 22, -16, -2 }, // 29 and above
        { 100000, 100000, 0, -16, 0, -40, 86, 22, -16, -2 },
        { 0, 0, K, K, K, K, K, K, K, K },
        { -5, -1, K, K, K, K, K, K, K, K },
    };
    int slot = 0;
    for (const Row& r : rows)
        for (int32_t picture = r.low; picture <= r.high; ++picture) {
            SCOPED_TRACE(testing::Message() << "picture " << picture);
            Room room;
            game::Game& g = room.g();
            // j cycles through slots 1 to 5, so each slot index receives pictures from several
            // rows, and a table read with the wrong slot would show up.
            const int j = slot++ % 5 + 1;
            g.pula[j].frame = picture;
            // Every column is set to K first, so a column the picture should not touch can be told
            // apart from one it writes.
            g.wxa[j] = g.wxb[j] = g.wya[j] = g.wyb[j] = g.bx[j] = g.by[j] = g.bxb[j] = g.bxc[j] = K;
            // shot_boxes_from_pictures is called directly, without a pass, so only the offset step
            // runs.
            game::shot_boxes_from_pictures(g);
            const int32_t got[] = { g.wxa[j], g.wxb[j], g.wya[j], g.wyb[j], g.bx[j], g.by[j], g.bxb[j], g.bxc[j] };
            const int32_t want[] = { r.wxa, r.wxb, r.wya, r.wyb, r.bx, r.by, r.bxb, r.bxc };
            // Comparing as vectors prints all eight values of a failing picture at once.
            EXPECT_EQ(std::vector<int32_t>(got, got + 8), std::vector<int32_t>(want, want + 8));
        }
}

// Same scheme as the flight table, applied to the four launch-frame offsets, with the slot cycled
// the same way and K set beforehand.
TEST(HeroShotTables, LaunchFrameOffsetsByPicture)
{
    struct Row {
        int32_t low, high;
        int32_t bbx, bby, bbxb, bbxc;
    };
    const Row rows[] = {
        { 1, 8, 10, 22, K, K },
        { 9, 12, 12, 20, K, K },
        { 13, 16, 6, 4, K, K },
        { 17, 20, 8, 4, K, K },
        { 21, 23, 8, 18, K, K },
        { 24, 26, 10, 18, K, K },
        { 27, 27, 12, 10, 30, 16 },
        { 28, 28, 2, 10, -16, -2 },
        { 29, 40, 2, 22, K, K }, // 29 and above
        { 100000, 100000, 2, 22, K, K },
        { -3, 0, K, K, K, K },
    };
    int slot = 0;
    for (const Row& r : rows)
        for (int32_t picture = r.low; picture <= r.high; ++picture) {
            SCOPED_TRACE(testing::Message() << "picture " << picture);
            Room room;
            game::Game& g = room.g();
            const int j = slot++ % 5 + 1;
            g.pula[j].frame = picture;
            g.bbx[j] = g.bby[j] = g.bbxb[j] = g.bbxc[j] = K;
            game::shot_boxes_from_pictures(g);
            const int32_t got[] = { g.bbx[j], g.bby[j], g.bbxb[j], g.bbxc[j] };
            const int32_t want[] = { r.bbx, r.bby, r.bbxb, r.bbxc };
            EXPECT_EQ(std::vector<int32_t>(got, got + 4), std::vector<int32_t>(want, want + 4));
        }
}

TEST(HeroShotTables, InvisibleBoxBandByCellParameter)
{
    struct Row {
        int32_t t_y1, ccx3, ccx4, ccy3, ccy4;
    };
    const Row rows[] = {
        { -2, 0, 48, 0, 10 },
        { -3, 0, 48, 0, 48 },
        { -4, 0, 48, 0, 26 },
        { -5, 0, 48, 0, 22 },
        { -1, K, K, K, K },
        { -6, K, K, K, K },
        { 0, K, K, K, K },
        { 5, K, K, K, K },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.t_y1);
        Room room;
        game::Game& g = room.g();
        // invisible_box_band reads the cell parameter from g.i4c and writes the band into ccx3,
        // ccx4, ccy3 and ccy4. Only -2 to -5 write it; every other value, including -1, -6, 0 and
        // 5, leaves the K values.
        g.i4c = r.t_y1;
        g.ccx3 = g.ccx4 = g.ccy3 = g.ccy4 = K;
        game::invisible_box_band(g);
        EXPECT_EQ(g.ccx3, r.ccx3);
        EXPECT_EQ(g.ccx4, r.ccx4);
        EXPECT_EQ(g.ccy3, r.ccy3);
        EXPECT_EQ(g.ccy4, r.ccy4);
    }
}

// ---- blocks and objects --------------------------------------------------------------------

class ShotHits : public ::testing::Test {
protected:
    void SetUp() override
    {
        game::Game& g = room.g();
        // Boom sounds are counted by matching sounds[1] and channel_boom, so both must be set
        // before any pass that plays one.
        g.sounds[1] = testing_support::silentSound(dir);
        g.channel_boom = pl::AllocChannel();
        // The log's length here is where booms() starts counting, so sounds played before this
        // test do not count.
        played = pl::test::PlayedSounds().size();
    }
    // Boom sounds played since the fixture began.
    int booms() const
    {
        int n = 0;
        const auto all = pl::test::PlayedSounds();
        for (size_t k = played; k < all.size(); ++k)
            n += all[k].sound == room.g().sounds[1] && all[k].channel == room.g().channel_boom;
        return n;
    }
    // A weapon-1 (or `go`) shot of slot j in flight over the tested cell.
    void flying(int j, int go = 1, int y = Y + 24)
    {
        // Picture 1 at x 200 and, by default, y Y + 24 puts the shot in the middle of the tested
        // cell.
        shot(room.g(), j, go, 1, 200, y);
        room.g().weapon_pula[1][j] = 2;
    }

    // Declared before room, so it is destroyed after the game state that holds the sound loaded
    // from it.
    testing_support::TempDir dir; // for the sound file
    Room room;
    size_t played = 0;
};

TEST_F(ShotHits, ABlockGoesOneTurnAfterTheHit)
{
    game::Game& g = room.g();
    // An f3 of 249 is a destructible block.
    room.cell(kRow, kColumn).f3 = 249;
    flying(1);
    room.pass();
    // zatichka 11 is 10 plus the hitting slot 1 and marks the hit as pending; the block and the
    // shot both stay for this pass.
    EXPECT_EQ(room.cell(kRow, kColumn).zatichka, 11);
    EXPECT_EQ(g.pula[1].go, 1) << "the shot flies on for a frame";
    EXPECT_TRUE(started(g).empty());
    EXPECT_EQ(booms(), 0);

    room.pass();
    // On the next pass the pending hit is carried out. zatichka becomes 1, explosion slot 11 (the
    // same number as the pending mark) starts at the cell's corner, the shot is parked and one
    // boom sound plays.
    EXPECT_EQ(room.cell(kRow, kColumn).zatichka, 1);
    expectBooms(g, { { 11, -1, X, Y } });
    EXPECT_EQ(g.pula[1].go, 0);
    EXPECT_EQ(g.pula[1].y, -100);
    EXPECT_EQ(booms(), 1);
}

TEST_F(ShotHits, NoBoomWithTheSoundOff)
{
    // Room() turns sound on. Setting it to 0 here still lets the block be destroyed, but no boom
    // is played.
    room.g().sound = 0;
    room.cell(kRow, kColumn).f3 = 340;
    flying(1);
    room.pass();
    room.pass();
    EXPECT_EQ(room.cell(kRow, kColumn).zatichka, 1);
    EXPECT_EQ(booms(), 0);
}

TEST_F(ShotHits, TheLowestSlotOwnsTheHit)
{
    room.cell(kRow, kColumn).f3 = 370;
    // Slot 3 is placed before slot 2, yet zatichka 12 names slot 2: the lower slot wins regardless
    // of setup order.
    flying(3);
    flying(2);
    room.pass();
    EXPECT_EQ(room.cell(kRow, kColumn).zatichka, 12);
}

TEST_F(ShotHits, OnlyDestructibleBlocksAndOnlyWhilePresent)
{
    // None of these f3 values is expected to be hit; zatichka stays 0 after the pass.
    for (int f3 : { 248, 256, 339, 344, 366, 371 }) {
        SCOPED_TRACE(f3);
        Room r;
        r.cell(kRow, kColumn).f3 = f3;
        shot(r.g(), 1, 1, 1, 200, Y + 24);
        r.g().weapon_pula[1][1] = 2;
        r.pass();
        EXPECT_EQ(r.cell(kRow, kColumn).zatichka, 0);
    }
    room.cell(kRow, kColumn).f3 = 249;
    // zatichka 1 is the value a destroyed block ends with, so a shot passing over it leaves it as
    // it is.
    room.cell(kRow, kColumn).zatichka = 1; // shot away before
    flying(1);
    room.pass();
    EXPECT_EQ(room.cell(kRow, kColumn).zatichka, 1);
}

struct FateCase {
    // object is the f4 value; fate is the zatichka3 the object is left with one turn after the
    // hit.
    int object, fate;
};

TEST_F(ShotHits, ObjectFateTable)
{
    const FateCase cases[] = {
        { 181, 2 },
        { 187, 2 },
        { 192, 3 },
        { 193, 4 },
        { 282, 5 },
        { 283, 6 },
        { 43, 1 },
        { 292, 1 },
        { 1, 1 },
        { 156, 1 },
        { 50, 1 },
    };
    for (const FateCase& c : cases) {
        SCOPED_TRACE(c.object);
        Room r;
        game::Game& g = r.g();
        r.cell(kRow, kColumn).f4 = c.object;
        // The object's x offset of 4 moves the shot to 204 along with it, and moves the expected
        // explosion to X + 4.
        r.cell(kRow, kColumn).x = 4;
        shot(g, 2, 1, 1, 204, Y + 24);
        g.weapon_pula[1][2] = 2;
        r.pass();
        // 12 is the pending mark for shot slot 2, just as zatichka 11 is for slot 1 on blocks.
        EXPECT_EQ(r.cell(kRow, kColumn).zatichka3, 12);
        r.pass();
        EXPECT_EQ(r.cell(kRow, kColumn).zatichka3, c.fate);
        // Object hits from slot 2 explode in slot 7, as slot 1's do in slot 6 further down; block
        // hits use 10 plus the slot instead.
        expectBooms(g, { { 7, -1, X + 4, Y } });
        EXPECT_EQ(g.pula[2].go, 0);
    }
}

TEST_F(ShotHits, ObjectsWithoutABandAreNeverHit)
{
    // Each of these objects is passed by a shot in mid-cell, and zatichka3 stays 0.
    for (int object : { 0, 29, 52, 54, 200, 202, 223, 245 }) {
        SCOPED_TRACE(object);
        Room r;
        r.cell(kRow, kColumn).f4 = object;
        shot(r.g(), 1, 1, 1, 200, Y + 24);
        r.g().weapon_pula[1][1] = 2;
        r.pass();
        EXPECT_EQ(r.cell(kRow, kColumn).zatichka3, 0);
    }
}

// The band is measured from the cell's top, wherever the object's y offset put its picture; an
// object without a band of its own is never hit.
TEST_F(ShotHits, ObjectBandRows)
{
    struct Case {
        int object, shotY;
        bool hit;
    };
    // A weapon-1 box is 8 px high: it meets a band (top, bottom) when top < y + 8 and y < bottom.
    const Case cases[] = {
        { 190, Y - 7, true }, { 190, Y - 8, false }, { 190, Y + 9, true }, { 190, Y + 10, false }, { 33, Y + 31, true },
        { 33, Y + 30, false }, { 27, Y + 43, true }, { 27, Y + 44, false }, { 89, Y - 3, true }, // a blade
        { 89, Y - 4, false }, { 96, Y + 39, true }, { 96, Y + 40, false },
        { 181, Y + 13, true }, // a fire pit: only its flames low in the cell
        { 181, Y + 12, false }, { 187, Y + 47, true }, { 187, Y + 48, false }, { 292, Y + 43, true },
        { 292, Y + 44, false }, { 37, Y + 40, false }, // a hazard without a band: never hit
        { 37, Y + 10, false }, { 200, Y + 20, false }, // nor is an emitter
    };
    // For object 190 the rows pin its band to 0..10 from the cell's top. At Y − 7 the box's bottom
    // of Y + 1 is past the top, while at Y − 8 it only touches it. Y + 9 is above the bottom at
    // 10, and Y + 10 is not.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.object << " at " << c.shotY - Y);
        Room r;
        r.cell(kRow, kColumn).f4 = c.object;
        r.cell(kRow, kColumn).y = 40;
        shot(r.g(), 1, 1, 1, 200, c.shotY);
        r.g().weapon_pula[1][1] = 2;
        r.pass();
        // 11 is the pending mark for slot 1; a miss leaves 0.
        EXPECT_EQ(r.cell(kRow, kColumn).zatichka3, c.hit ? 11 : 0);
    }
}

TEST_F(ShotHits, OneShotMarksBlockAndObjectAndBothGoTogether)
{
    game::Game& g = room.g();
    room.cell(kRow, kColumn).f3 = 250;
    room.cell(kRow, kColumn).f4 = 43;
    flying(1);
    room.pass();
    // One shot marks both the block and the object as pending with slot 1's 11.
    EXPECT_EQ(room.cell(kRow, kColumn).zatichka, 11);
    EXPECT_EQ(room.cell(kRow, kColumn).zatichka3, 11);
    room.pass();
    // The object's explosion goes to slot 6 and the block's to slot 11, both at the cell's corner,
    // and each plays its own boom sound.
    expectBooms(g, { { 6, -1, X, Y }, { 11, -1, X, Y } });
    EXPECT_EQ(booms(), 2);
}

TEST_F(ShotHits, AHitSavedWithTheRoomEndsWhateverFliesInTheSlot)
{
    game::Game& g = room.g();
    room.cell(kRow, kColumn).f3 = 249;
    // zatichka 13 is a pending hit from slot 3 that needs no shot near the cell. Slot 3 sits at
    // (20, 20) with no weapon_pula set, yet the pass parks it and starts explosion 13.
    room.cell(kRow, kColumn).zatichka = 13;
    shot(g, 3, 6, 21, 20, 20);
    room.pass();
    EXPECT_EQ(g.pula[3].go, 0);
    EXPECT_EQ(g.pula[3].y, -100);
    expectBooms(g, { { 13, -1, X, Y } });
}

// ---- block margins -------------------------------------------------------------------------

TEST(HeroShotMargins, TilesNineToThirteenTrimLaterBlocks)
{
    struct Case {
        const char* name;
        int marginTile, row, column; // 0: none
        int overlap; // px of the shot box inside the block's left edge
        int passes;
        bool hit;
    };
    const Case cases[] = {
        { "no margin tile yet: 1 px is enough", 0, 0, 0, 1, 1, true },
        { "after a checkpoint tile: 2 px trimmed", 9, 2, 2, 2, 1, false },
        { "after a checkpoint tile: 3 px hit", 9, 2, 2, 3, 1, true },
        { "after tile 13: 4 px trimmed", 13, 2, 2, 4, 1, false },
        { "after tile 13: 5 px hit", 13, 2, 2, 5, 1, true },
        { "a tile later in the pass trims only from the next pass", 12, 8, 13, 2, 1, true },
        { "... and then it does", 12, 8, 13, 2, 2, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Room r;
        game::Game& g = r.g();
        // Margin tiles go either at (2, 2), which the pass meets before the tested cell, or at (8,
        // 13), which it meets after it.
        if (c.marginTile)
            r.cell(c.row, c.column).f3 = c.marginTile;
        r.cell(kRow, kColumn).f3 = 249;
        // Weapon-1 box: x from the shot's x to x + 32.
        shot(g, 1, 1, 1, X - 32 + c.overlap, Y + 20);
        g.weapon_pula[1][1] = 2;
        for (int p = 1; p < c.passes; ++p) {
            g.pula[1].y = -1700; // out of the way until the last pass
            r.pass();
            // Restoring y for the last pass means only that pass can hit; the earlier passes only
            // let the cell pass meet the margin tile.
            g.pula[1].y = Y + 20;
        }
        r.pass();
        // Tile 9 trims 2 px, so an overlap of 2 misses and 3 hits; tile 13 trims 4 px, so 4 misses
        // and 5 hits.
        EXPECT_EQ(r.cell(kRow, kColumn).zatichka, c.hit ? 11 : 0);
    }
}

// ---- weapon 4 ------------------------------------------------------------------------------

TEST_F(ShotHits, WeaponFourDestroysAndFliesOnWithItsOwnExplosions)
{
    game::Game& g = room.g();
    room.cell(kRow, kColumn).f3 = 249;
    // The object sits in the next column with an x of -20, so its explosion stands at X + 48 − 20.
    room.cell(kRow, kColumn + 1).f4 = 43;
    room.cell(kRow, kColumn + 1).x = -20;
    flying(1, 7);
    room.pass();
    // The go 7 shot marks its hits with 21 instead of 11.
    EXPECT_EQ(room.cell(kRow, kColumn).zatichka, 21);
    EXPECT_EQ(room.cell(kRow, kColumn + 1).zatichka3, 21);
    room.pass();
    EXPECT_EQ(room.cell(kRow, kColumn).zatichka, 1);
    EXPECT_EQ(room.cell(kRow, kColumn + 1).zatichka3, 1);
    // Unlike weapon 1, the shot keeps go 7 and its y of Y + 24 after both kills.
    EXPECT_EQ(g.pula[1].go, 7) << "weapon 4 flies on";
    EXPECT_EQ(g.pula[1].y, Y + 24);
    expectBooms(g, { { 16, -1, X, Y }, { 17, -1, X + 48 - 20, Y } });
    // Each weapon-4 kill moves booms[0].boom on by 2, so two kills starting from 0 end at 4, and
    // the explosions use slots 16 and 17 of the ring.
    EXPECT_EQ(g.booms[0].boom, 4);
    EXPECT_EQ(booms(), 2);
}

TEST_F(ShotHits, WeaponFourBlockAndObjectInOneTurnStartNoKillExplosion)
{
    game::Game& g = room.g();
    room.cell(kRow, kColumn).f3 = 249;
    room.cell(kRow, kColumn).f4 = 43;
    flying(1, 8);
    room.pass();
    room.pass();
    // A block and an object in one cell still move the counter from 0 to 2, but no explosion slot
    // is started.
    EXPECT_EQ(g.booms[0].boom, 2);
    EXPECT_TRUE(started(g).empty());
}

TEST(HeroShotRing, KillExplosionsGoRoundSlotsSixteenToTwentyThree)
{
    struct Case {
        int boom0Before;
        bool objectToo; // a second weapon-4 kill in the same turn
        int slot, boom0After;
    };
    // The started slot is 16 plus half the counter, and the counter then grows by 2 unless that
    // would pass 14. So 0 gives slot 16 and a counter of 2, 12 gives 22 and 14, and 14 gives 23
    // and 0.
    const Case cases[] = {
        { 0, false, 16, 2 }, { 2, false, 17, 4 }, { 12, false, 22, 14 }, { 14, false, 23, 0 },
        { 14, true, 23, 0 }, // 16 is past 15 too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.boom0Before << (c.objectToo ? " two kills" : ""));
        Room r;
        game::Game& g = r.g();
        g.booms[0].boom = c.boom0Before;
        r.cell(kRow, kColumn).f3 = 249;
        // zatichka 21 presets a pending weapon-4 hit, so no shot is placed at all.
        r.cell(kRow, kColumn).zatichka = 21;
        if (c.objectToo) {
            r.cell(kRow, kColumn).f4 = 43;
            // With a second kill at counter 14, the counter would reach 16, which is also past 15,
            // so it still ends at 0 and only slot 23 is started.
            r.cell(kRow, kColumn).zatichka3 = 21;
        }
        r.pass();
        expectBooms(g, { { c.slot, -1, X, Y } });
        EXPECT_EQ(g.booms[0].boom, c.boom0After);
    }
}
