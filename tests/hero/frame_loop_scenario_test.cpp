// The hero's steps inside the real game loop, with the room's steps stubbed and a stand-in for
// the cell pass: a death, its respawn frame that is never presented, the arrival, and the level
// exit that leaves the loop.
#include "hero_fixture.h"

#include "game/shell/frame_loop.h"

namespace hero_test {
namespace {

    struct Scenario {
        int passes = 0; // cell passes run (one per frame that got that far)
        int death_at = 3; // the pass in which a hazard kills the hero
        int exit_after = 0; // from this pass on an open exit lies under him (0: none)
        std::vector<int> respawn_frames; // Flip count seen in the pass after each respawn
        int last_death_time = 0;
    } scenario;

    game::RoomStep noRoomStep(game::Game&) { return game::RoomStep::Continue; }
    void nothing(game::Game&) { }
    bool noCapture(game::Game&) { return false; }

    void standIn(game::Game& g)
    {
        ++scenario.passes;
        if ((g.pr_time == 0 || g.pr_time >= 11) && g.ypos + 84 >= 300) {
            g.ypos = 300 - 84;
            g.stop_prijok = 1;
        }
        if (scenario.passes == scenario.death_at)
            g.death = 1;
        if (scenario.last_death_time == 22 && g.death == 0)
            scenario.respawn_frames.push_back(pl::test::Frame());
        scenario.last_death_time = g.death_time;
        if (scenario.exit_after > 0 && scenario.passes >= scenario.exit_after && g.tele_sprite == 0 && g.pr_time == 0) {
            g.player_function = 7;
            g.end_level = 1;
        }
    }

    using HeroInTheLoop = HeroFixture;

    TEST_F(HeroInTheLoop, TheRespawnFrameIsNotPresentedAndTheExitLeavesTheLoop)
    {
        scenario = {};
        game::FrameSteps steps = game::without_drawing();
        steps.room_step = noRoomStep;
        steps.room_step_after_capture = nothing;
        steps.room_loader = nothing;
        steps.room_entry_setup = nothing;
        steps.cell_pass = standIn;
        steps.transition_capture = noCapture;
        steps.room_editor = nothing;

        // As the level start leaves the hero: arriving at the respawn point.
        g.l = 9;
        g.old_level_X = 2;
        g.old_level_Y = 3;
        g.oldX = 96;
        g.oldY = 216;
        g.xpos = 500;
        g.ypos = -10000;
        g.player_function = 7;
        g.tele_sprite = 8;
        g.respaun = 1;
        g.text = 1; // no text overlay
        g.Delay1 = 0;
        scenario.death_at = 30; // after the arrival (frames 9 .. 33 of the teleport)
        scenario.exit_after = 30 + 23 + 16 + 5;

        const int before = pl::test::Frame();
        EXPECT_EQ(game::play(g, steps), game::Screen::NextLevel);
        EXPECT_EQ(g.l, 10);
        EXPECT_EQ(g.end_level, 0);
        // Every pass but the respawn's and the level exit's was presented.
        EXPECT_EQ(pl::test::Frame() - before, scenario.passes - 2);
        ASSERT_EQ(scenario.respawn_frames.size(), 1u);
        EXPECT_EQ(g.xpos, 96);
        EXPECT_EQ(g.level_x, 2);
    }

} // namespace
} // namespace hero_test
