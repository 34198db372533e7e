// Cell triggers: checkpoints, the exit opening after the third chip, exits and teleporters on
// Down, pick-ups, the end of an enemy shot's impact, snow, the draw pass and darkness.
#include "room_builder.h"
#include "support/silent_sound.h"

#include "platform/platform.h"

#include <gtest/gtest.h>

#include <limits>

using cells_test::Room;

namespace {

constexpr int kRow = 5, kColumn = 5;
constexpr int X = 192, Y = 192;
// Key code that holdDown presses at the current frame and that TearDown's ClearScript lets go of.
constexpr int kDown = 40;

class Triggers : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Slot 23 is the sound a checkpoint plays. Filling it with a known sound lets
        // checkpointSounds tell its plays apart from any other.
        g().sounds[23] = testing_support::silentSound(dir);
        // Distinct level coordinates, so that a checkpoint copying them into old_level_X and
        // old_level_Y can be seen.
        g().level_x = 2;
        g().level_y = 3;
        // Non-zero energy, so that a checkpoint emptying it shows as 0.
        g().weapon_energy = 50;
        // Plays logged before the test starts are skipped by checkpointSounds.
        played = pl::test::PlayedSounds().size();
    }
    void TearDown() override
    {
        // Let go of every key and the joystick for the next test.
        pl::test::ClearScript();
        // Centres the joystick at the current frame, undoing the Down held in the joystick test.
        pl::test::JoyAxesAt(pl::test::Frame(), 0.0f, 0.0f);
        pl::JoyY(0);
        pl::Graphics(640, 480);
        pl::test::FixRnd(std::numeric_limits<float>::quiet_NaN());
    }
    game::Game& g() { return room.g(); }
    // Counts the logged plays whose sound is slot 23, starting from the index saved in SetUp. Each
    // comparison adds 1 or 0.
    int checkpointSounds() const
    {
        int n = 0;
        const auto all = pl::test::PlayedSounds();
        for (size_t k = played; k < all.size(); ++k)
            n += all[k].sound == room.g().sounds[23];
        return n;
    }
    void holdDown() { pl::test::KeyDownAt(pl::test::Frame(), kDown); }

    // Declared before room, so it is built first and destroyed last.
    testing_support::TempDir dir; // for the sound file
    Room room;
    size_t played = 0;
};

} // namespace

// ---- checkpoints ---------------------------------------------------------------------------

TEST_F(Triggers, ACheckpointTileMovesTheRespawnPointAndEmptiesTheEnergy)
{
    // A checkpoint tile on plane f3 of the cell whose corner is X, Y.
    room.cell(kRow, kColumn).f3 = 9;
    // The pick-up box gives the hero 84 px of height. Standing at Y − 36 therefore puts his feet
    // at Y − 36 + 84 = Y + 48, the cell's bottom.
    room.hero(X, Y - 36);
    room.pass();
    EXPECT_EQ(g().old_level_X, 2);
    EXPECT_EQ(g().old_level_Y, 3);
    EXPECT_EQ(g().oldX, X);
    EXPECT_EQ(g().oldY, Y - 36) << "he respawns with his feet on the cell's bottom edge";
    EXPECT_EQ(g().xkr, X);
    EXPECT_EQ(g().ykr, Y - 36);
    EXPECT_EQ(g().weapon_energy, 0);
    EXPECT_EQ(checkpointSounds(), 1);

    // The same checkpoint again: nothing, not even the sound.
    g().weapon_energy = 40;
    room.pass();
    EXPECT_EQ(g().weapon_energy, 40);
    EXPECT_EQ(checkpointSounds(), 1);
}

TEST_F(Triggers, ACheckpointObjectActsTheSame)
{
    // The same checkpoint, placed on the object plane f4 instead.
    room.cell(kRow, kColumn).f4 = 245;
    // The hero stands off the cell's corner. Yet the respawn point is still the cell's X and Y −
    // 36, not his own place.
    room.hero(X + 10, Y);
    room.pass();
    EXPECT_EQ(g().oldX, X);
    EXPECT_EQ(g().oldY, Y - 36);
    EXPECT_EQ(g().weapon_energy, 0);
}

// Vertically, dy = −83 is the last case where Y + dy + 84 > Y, and dy = 47 the last where Y + dy <
// Y + 48. Horizontally, the hero's x may be up to 27 px either side of the cell's.
TEST_F(Triggers, CheckpointTouchBox)
{
    struct Case {
        int dx, dy;
        bool touches;
    };
    const Case cases[] = {
        { -27, 0, true },
        { -28, 0, false },
        { 27, 0, true },
        { 28, 0, false },
        { 0, -83, true },
        { 0, -84, false },
        { 0, 47, true },
        { 0, 48, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        // A new room for each case, so that an earlier touch can't make this checkpoint count as
        // already visited.
        Room r;
        r.cell(kRow, kColumn).f3 = 9;
        r.g().weapon_energy = 50;
        r.hero(X + c.dx, Y + c.dy);
        r.pass();
        EXPECT_EQ(r.g().weapon_energy, c.touches ? 0 : 50);
    }
}

// ---- the exit ------------------------------------------------------------------------------

TEST_F(Triggers, TheExitOpensInThePassAfterTheThirdChip)
{
    for (int exitRow : { 2, 8 }) { // before and after the chip in cell order
        SCOPED_TRACE(exitRow);
        Room r;
        game::Game& gg = r.g();
        // Two chips are held, so the chip on the hero's cell is the third.
        gg.chip = 2;
        // 10 is the exit before it opens. It is placed on either side of the chip's cell to show
        // that the result doesn't depend on which one the pass reaches first.
        r.cell(exitRow, 13).f3 = 10;
        r.cell(kRow, kColumn).f3 = 7;
        r.hero(X, Y - 20);
        r.pass();
        // In the pass where the third chip is touched, the exit shows 150. It becomes 4, the open
        // exit, only in the next pass, once the count reads 3.
        EXPECT_EQ(r.cell(exitRow, 13).f3, 150);
        EXPECT_EQ(r.cell(kRow, kColumn).zatichka2, 1);
        EXPECT_EQ(gg.take_chip, 1);
        // The pick-up step later in the frame counts the chip.
        gg.chip += 1;
        gg.take_chip = 0;
        r.pass();
        EXPECT_EQ(r.cell(exitRow, 13).f3, 4);
        // The zatichka2 flag set in the first pass stops the chip from being taken again.
        EXPECT_EQ(gg.take_chip, 0) << "a chip is taken once";
    }
}

TEST_F(Triggers, DownAtAnOpenExitLeavesTheLevel)
{
    // 4 is the open exit that the previous test produces.
    room.cell(kRow, kColumn).f3 = 4;
    room.hero(X, Y - 36);
    room.pass();
    EXPECT_EQ(g().player_function, 0) << "not without Down";
    holdDown();
    // A non-zero pr_time counts as being in the air; 3 is enough to block the exit.
    g().pr_time = 3;
    room.pass();
    EXPECT_EQ(g().player_function, 0) << "not in the air";
    g().pr_time = 0;
    room.pass();
    // block_teleport stays 0. This tells leaving the level apart from riding a teleporter, where
    // it becomes 1.
    EXPECT_EQ(g().player_function, 7);
    EXPECT_EQ(g().end_level, 1);
    EXPECT_EQ(g().block_teleport, 0);
}

TEST_F(Triggers, TheJoystickHeldDownWorksLikeDownWhateverTheOption)
{
    g().joy = 1; // joystick switched off in the options
    // Tile 3 also leaves the level, as 4 does.
    room.cell(kRow, kColumn).f3 = 3;
    room.hero(X, Y - 36);
    // A joystick y of 1.0 is read as Down even with joy set to 1.
    pl::test::JoyAxesAt(pl::test::Frame(), 0.0f, 1.0f);
    room.pass();
    EXPECT_EQ(g().end_level, 1);
}

TEST_F(Triggers, TeleportersTakeTheHeroToTheirRowAndY)
{
    struct Case {
        const char* name;
        int f3, f4, dx;
        bool rides;
    };
    // By the case names, the hero's centre lies 24 px right of his x. At dx = −24 it sits exactly
    // on the cell's left edge X and he does not ride: a ride needs the centre strictly inside the
    // cell.
    const Case cases[] = {
        { "teleporter tile 1", 1, 0, 0, true },
        { "teleporter tile 2", 2, 0, 0, true },
        { "teleporter object 221", 0, 221, 0, true },
        { "teleporter object 222", 0, 222, 0, true },
        { "centre 1 px inside the left edge", 1, 0, -23, true },
        { "centre exactly on the left edge", 1, 0, -24, false },
        { "centre 1 px inside the right edge", 1, 0, 23, true },
        { "centre exactly on the right edge", 1, 0, 24, false },
        { "223 is a bridge", 0, 223, 0, false },
    };
    // Down is pressed once and stays held for every room in the loop; TearDown releases it.
    holdDown();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Room r;
        r.cell(kRow, kColumn).f3 = c.f3;
        r.cell(kRow, kColumn).f4 = c.f4;
        // Arbitrary teleport rows. They are checked to be copied into tabt_y1 and tabt_y2 only
        // when the hero rides.
        r.cell(kRow, kColumn).t_y1 = 6;
        r.cell(kRow, kColumn).t_y2 = 120;
        r.hero(X + c.dx, Y - 36);
        r.pass();
        EXPECT_EQ(r.g().player_function, c.rides ? 7 : 0);
        EXPECT_EQ(r.g().block_teleport, c.rides ? 1 : 0);
        EXPECT_EQ(r.g().tabt_y1, c.rides ? 6 : 0);
        EXPECT_EQ(r.g().tabt_y2, c.rides ? 120 : 0);
        EXPECT_EQ(r.g().end_level, 0);
    }
}

// ---- pick-ups ------------------------------------------------------------------------------

TEST_F(Triggers, PickUpsMarkTheCellAndTheFrame)
{
    room.cell(kRow, kColumn).f3 = 5; // weapon item
    room.cell(kRow, kColumn + 1).f3 = 8; // chip
    room.cell(kRow, kColumn + 2).f3 = 7; // chip
    room.cell(kRow, kColumn + 3).f4 = 210; // energy item
    room.cell(kRow + 1, kColumn).f3 = 6; // weapon item, already taken
    room.cell(kRow + 1, kColumn).zatichka = 1;
    // Pick-ups look where the hero stood before this frame's jump move.
    for (int c = 0; c < 4; ++c) {
        // One pass per cell along the row, 48 px apart. The flags land in zatichka for the weapon,
        // zatichka2 for chips and zatichka3 for the energy item.
        g().xpos2 = X + 48 * c;
        g().ypos2 = Y;
        // The current position is far away, so only xpos2 and ypos2 can cause a pick-up.
        g().xpos = g().ypos = 1000;
        room.pass();
    }
    g().xpos2 = X;
    g().ypos2 = Y + 48;
    room.pass();
    EXPECT_EQ(room.cell(kRow, kColumn).zatichka, 1);
    EXPECT_EQ(room.cell(kRow, kColumn + 1).zatichka2, 1);
    EXPECT_EQ(room.cell(kRow, kColumn + 2).zatichka2, 1);
    EXPECT_EQ(room.cell(kRow, kColumn + 3).zatichka3, 1);
    EXPECT_EQ(g().take_weapon, 2);
    EXPECT_EQ(g().take_chip, 2);
}

TEST_F(Triggers, PickUpBox)
{
    struct Case {
        int dx, dy;
        bool takes;
    };
    // x: xpos2 + 25 > X + 8 and xpos2 + 23 < X + 40; y: ypos2 + 84 > Y + 28 and ypos2 < Y + 48.
    const Case cases[] = {
        { -16, 0, true },
        { -17, 0, false },
        { 16, 0, true },
        { 17, 0, false },
        { 0, -55, true },
        { 0, -56, false },
        { 0, 47, true },
        { 0, 48, false },
    };
    // Worked from the bounds above: dx + 23 < 40 allows dx up to 16 and dx + 25 > 8 allows it down
    // to −16. Likewise dy + 84 > 28 allows dy down to −55, and dy < 48 allows it up to 47.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        Room r;
        r.cell(kRow, kColumn).f3 = 7;
        r.g().xpos2 = X + c.dx;
        r.g().ypos2 = Y + c.dy;
        r.pass();
        EXPECT_EQ(r.g().take_chip, c.takes ? 1 : 0);
    }
}

// ---- end of an enemy shot's impact ---------------------------------------------------------

TEST_F(Triggers, AnImpactCountsDownThenParksAndFreesTheShot)
{
    // Traced: −2 becomes −1 in one pass and parks the shot at 1700, 1700; −1 then becomes 0, and 0
    // stays. From −9 the count only steps to −8 and the shot stays put, so parking comes with the
    // step from −2.
    rooms::Cell& c = room.cell(2, 3);
    c.px_go = -2; // as an impact started in this cell's last turn leaves it
    c.px = 100;
    c.py = 60;
    room.pass();
    EXPECT_EQ(c.px_go, -1);
    EXPECT_EQ(c.px, 1700);
    EXPECT_EQ(c.py, 1700);
    room.pass();
    EXPECT_EQ(c.px_go, 0);
    room.pass();
    EXPECT_EQ(c.px_go, 0);

    c.px_go = -9;
    c.px = 100;
    room.pass();
    EXPECT_EQ(c.px_go, -8);
    EXPECT_EQ(c.px, 100);
    c.px_go = -10;
    room.pass();
    EXPECT_EQ(c.px_go, -10) << "below the sequence: left alone";
}

// ---- snow ----------------------------------------------------------------------------------

TEST_F(Triggers, SnowScattersOnceThenFallsAndDrifts)
{
    g().snow = 1;
    pl::test::FixRnd(3.5f); // every random draw: 3.5, truncated to 3
    // The first snowy pass scatters every flake of all 104 cells to the fixed draw and sets
    // snow_go to 104. The next pass adds 104 again, giving 208.
    room.pass();
    EXPECT_EQ(g().snow_go, 104);
    for (int k = 1; k <= 104; ++k) {
        ASSERT_EQ(g().cells[k].snow_x, 3) << k;
        ASSERT_EQ(g().cells[k].snow_y, 3) << k;
    }
    // A flake at 430 wraps to −48 in the next pass. It takes fresh random x and drift, both 3
    // here.
    rooms::Cell& c = room.cell(1, 1);
    c.ppx = 2;
    c.snow_y = 430;
    c.snow_x = 10;
    room.pass();
    EXPECT_EQ(g().snow_go, 208);
    EXPECT_EQ(c.snow_y, -48) << "past 432 it starts again above the top";
    EXPECT_EQ(c.snow_x, 3);
    EXPECT_EQ(c.ppx, 3);

    // Without wrapping, a flake just moves: y 100 becomes 102, and x moves by its ppx, 100 + 1 =
    // 101.
    room.cell(1, 2).ppx = 1;
    room.cell(1, 2).snow_y = 100;
    room.cell(1, 2).snow_x = 100;
    room.pass();
    EXPECT_EQ(room.cell(1, 2).snow_y, 102);
    EXPECT_EQ(room.cell(1, 2).snow_x, 101);
}

TEST_F(Triggers, WithoutSnowFlakesParkYetStillDrift)
{
    // With snow_go non-zero and snow off, each flake is set back to −48, −47 and then moved in the
    // same pass. Here it ends 2 px further on each axis.
    g().snow_go = 500; // snowed earlier in the run
    room.cell(3, 3).ppx = 2;
    room.cell(3, 3).snow_x = 40;
    room.cell(3, 3).snow_y = 40;
    room.pass();
    EXPECT_EQ(room.cell(3, 3).snow_x, -48 + 2);
    EXPECT_EQ(room.cell(3, 3).snow_y, -47 + 2);
    EXPECT_EQ(g().snow_go, 500);
}

TEST_F(Triggers, ReturningSnowDoesNotScatterAgain)
{
    // snow_go is already non-zero, so turning snow back on skips the scatter. A flake at 0, 0 with
    // no drift ends at 0, 1, not at the 3, 3 a scatter with this fixed draw would give.
    g().snow_go = 500;
    g().snow = 1;
    pl::test::FixRnd(3.5f);
    room.pass();
    EXPECT_EQ(room.cell(4, 4).snow_x, 0);
    EXPECT_EQ(room.cell(4, 4).snow_y, 1);
}

// ---- draw pass -----------------------------------------------------------------------------

TEST_F(Triggers, DrawPassAfterTheMarkerForWalkersFlyersGunsAndDebris)
{
    // Each late value sits at an edge of a band, or inside it, and each early value sits just
    // outside. The pairs are 1 and 28 against 0 and 29, 55 and 62 against 54 and 63, 97 and 100
    // against 96 and 101, 119 and 126 against 118 and 127, and 247 and 254 against 246 and 255.
    const int late[] = { 1, 26, 28, 55, 62, 97, 100, 119, 126, 247, 254 };
    const int early[] = { 0, 29, 54, 63, 96, 101, 118, 127, 246, 255, 292 };
    int k = 1;
    for (int v : late)
        g().cells[k++].f4 = v;
    for (int v : early)
        g().cells[k++].f4 = v;
    // Every cell starts at 7, so both written results, −10 and 0, show.
    for (int n = 1; n <= 104; ++n)
        g().cells[n].poison = 7;
    room.pass();
    k = 1;
    for (int v : late)
        EXPECT_EQ(g().cells[k++].poison, -10) << v;
    for (int v : early)
        EXPECT_EQ(g().cells[k++].poison, 0) << v;
}

// ---- darkness ------------------------------------------------------------------------------

TEST_F(Triggers, ADarknessObjectDarkensLevelFifteenUntilAPassWithoutOne)
{
    g().l = 15;
    // The darkness object sits at cell (4, 7) on level 15.
    room.cell(4, 7).f4 = 292;
    room.pass();
    EXPECT_EQ(g().shadow1, 1);
    // A second pass with the object still there keeps shadow1 at 1.
    room.pass();
    EXPECT_EQ(g().shadow1, 1);
    room.cell(4, 7).f4 = 0; // shot away
    room.pass();
    EXPECT_EQ(g().shadow1, 2) << "the light-up flash";
    EXPECT_EQ(g().shadow3, 0);
}

TEST_F(Triggers, DarknessOnlyOnLevelFifteen)
{
    g().l = 14;
    // On level 14 the object sets nothing, and a shadow1 set by hand is not cleared when the
    // object goes.
    room.cell(4, 7).f4 = 292;
    room.pass();
    EXPECT_EQ(g().shadow1, 0);
    g().shadow1 = 1;
    room.cell(4, 7).f4 = 0;
    room.pass();
    EXPECT_EQ(g().shadow1, 1) << "nor lifted elsewhere";
}
