// Start-up: its values, the stop on missing data, and the way into the title screen.
#include "shell_fixture.h"

#include "game/base/keys.h"
#include "game/shell/program.h"
#include "platform/platform.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <set>

using namespace shell_test;
namespace keys = game::keys;

TEST_F(ShellTest, StartUpOpensTheDisplayAndGivesTheStartValues)
{
    // Called directly rather than through run(), because the data is complete and no frame is to
    // be presented.
    start_up();
    auto& s = g();
    EXPECT_EQ(frame(), 0) << "start-up presents nothing";
    EXPECT_EQ(pl::GraphicsWidth(), 640);
    EXPECT_EQ(pl::GraphicsHeight(), 480);
    float sx = 0, sy = 0;
    pl::GetScale(sx, sy);
    // This scale pair is the one the title tests expect for screen mode 0.
    EXPECT_FLOAT_EQ(sx, 1.026f);
    EXPECT_FLOAT_EQ(sy, 1.25f);
    EXPECT_EQ(pl::GetBlend(), pl::ALPHABLEND);

    // Each field is paired with its start value, so SCOPED_TRACE names any field that fails and
    // the loop goes on to the rest.
    struct Value {
        const char* name;
        int actual, expected;
    };
    const Value values[] = {
        { "screen", s.screen, 0 },
        { "full_screen", s.full_screen, 0 },
        { "sound", s.sound, 1 },
        { "joy", s.joy, 1 },
        { "sync", s.sync, -1 },
        { "Delay1", s.Delay1, 40 },
        { "delay2", s.delay2, 5 },
        { "alpha2", s.alpha2, 0 },
        { "scroll", s.scroll, 0 },
        { "intro", s.intro, 1 },
        { "text", s.text, 1 },
        { "knopki", s.knopki, 0 },
        { "indicator", s.indicator, 1 },
        { "setka", s.setka, 1 },
        { "teleport_cifri", s.teleport_cifri, 1 },
        { "soundd", s.soundd, -1 },
        { "joy2", s.joy2, -1 },
        { "screenn", s.screenn, 1 },
        { "zatichka", s.zatichka, 1 },
        { "hotba", s.hotba, 1 },
        { "Load", s.Load, 1 },
        { "xpos_prijok", s.xpos_prijok, -1 },
        { "chip", s.chip, 3 },
        { "zatichka_2", s.zatichka_2, 0 },
        { "player", s.player, 0 },
    };
    for (const Value& v : values) {
        SCOPED_TRACE(v.name);
        EXPECT_EQ(v.actual, v.expected);
    }

    // A set drops duplicates, so a size of 4 shows the channels are all different, and count(0)
    // shows that none of them is zero.
    const std::set<int> channels { s.channel, s.channel_boom, s.channel_alert, s.channel_fire };
    EXPECT_EQ(channels.size(), 4u) << "four channels of their own";
    EXPECT_EQ(channels.count(0), 0u);

    for (int n = 1; n <= 26; ++n) {
        SCOPED_TRACE("sound" + std::to_string(n));
        // Slots 13, 18 and 19 must stay empty and every other slot from 1 to 26 must be loaded;
        // slot 0 is not checked.
        const bool gap = n == 13 || n == 18 || n == 19;
        EXPECT_EQ(s.sounds[static_cast<size_t>(n)] == 0, gap);
    }
    // Every player slot from 1 to 34 must hold a loaded handle.
    for (int k = 1; k <= 34; ++k)
        EXPECT_NE(s.players[static_cast<size_t>(k)], 0) << "player" << k;
    EXPECT_EQ(pl::ImageFrames(s.tab), 432);
    EXPECT_EQ(pl::ImageFrames(s.tab3), 384);
    EXPECT_EQ(pl::ImageFrames(s.tab4), 384);
    EXPECT_EQ(pl::ImageFrames(s.tab5), 64);
    EXPECT_EQ(pl::ImageFrames(s.ukazka), 8);
    EXPECT_EQ(pl::ImageWidth(s.ukazka), 40);
    EXPECT_EQ(pl::ImageFrames(s.player_boom), 16);
    EXPECT_EQ(pl::ImageFrames(s.nogi_pulya), 24);
    for (pl::Image i : { s.kre, s.quorvin, s.quorvin2, s.quorvin3, s.quorvin4, s.setka2, s.exit_exit, s.exit_exit2,
             s.load1, s.load2, s.load3, s.tile_black, s.tile_white, s.weapons, s.chip3, s.r, s.shapka, s.flake, s.ten,
             s.ten10, s.indikators[1], s.indikators[2], s.indikators[3], s.indikators[4] })
        EXPECT_NE(i, 0);
}

TEST_F(ShellTest, MissingPicturesAndSoundsStopTheProgramNamingEveryOne)
{
    namespace fs = std::filesystem;
    // Three missing files are removed, one from each of three places: the sounds folder, the
    // sprites folder and the top of the working folder.
    fs::remove(dir().path() / "sounds" / "exit.wav");
    fs::remove(dir().path() / "sprites" / "ks7.png");
    fs::remove(dir().path() / "PLAN3.png");

    testing::internal::CaptureStderr();
    // Goes through run() so that the ProgramEnd thrown by start-up becomes the exit code instead
    // of escaping the test.
    const int code = run([&] { start_up(); });
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_EQ(code, 1);
    for (const char* name : { "sounds/exit.wav", "sprites/ks7.png", "PLAN3.png" }) {
        SCOPED_TRACE(name);
        EXPECT_NE(err.find(name), std::string::npos) << err;
        // Asserted inside the loop, so all three names must appear in the same single notice.
        ASSERT_EQ(pl::test::Notices().size(), 1u);
        EXPECT_NE(pl::test::Notices()[0].find(name), std::string::npos);
    }
    // A single newline means all the names share one line.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one line on standard error";
    // ks1.png is still present, so its name must not appear.
    EXPECT_EQ(err.find("ks1.png"), std::string::npos) << "only the missing files are named";
}

TEST_F(ShellTest, FirstLoadingScreenRunsAHundredFramesThenTheTitle)
{
    start_up();
    game::Screen next = game::Screen::Play;
    // With no hook, run returns only when loading_screen returns or the program ends.
    run([&] { next = game::loading_screen(g()); });
    EXPECT_EQ(next, game::Screen::Title);
    // Start-up presents nothing, so all 100 presents belong to the loading screen.
    EXPECT_EQ(frame(), 100);
    // The run reset: the hero waits out of sight for his arrival at the respawn point.
    EXPECT_EQ(g().xpos, 500);
    EXPECT_EQ(g().ypos, -10000);
    EXPECT_EQ(g().hotba, 0);
    EXPECT_EQ(g().player_function, 7);
    EXPECT_EQ(g().tele_sprite, 8);
    EXPECT_EQ(g().respaun, 1);
    EXPECT_EQ(g().player_sprite, 34);
    for (int j = 1; j <= 5; ++j)
        EXPECT_EQ(g().pula[static_cast<size_t>(j)].y, -144);
    EXPECT_EQ(g().tabt_y1, 1);
    EXPECT_EQ(g().tabt_y2, 192);
    EXPECT_EQ(g().new_xy, 1);
}

TEST_F(ShellTest, TheLoadingFrameShowsItsSecondPictureWhenTheDrawIsSevenOrMore)
{
    start_up();
    struct Case {
        float rnd;
        bool shown;
    };
    // Rnd(0, 50) truncated: 6.99 gives 6, 7 gives 7.
    for (const Case c : { Case { 6.99f, false }, Case { 7.0f, true } }) {
        SCOPED_TRACE(c.rnd);
        // Reset for each case so that both draws start from the same loading time.
        g().load_time = 0;
        pl::test::FixRnd(c.rnd);
        pl::test::RecordDraws(true);
        run_frames([&] { game::loading_screen(g()); }, 1);
        bool drawn = false;
        for (const auto& d : pl::test::Draws())
            drawn = drawn || (d.kind == pl::test::DrawCall::Image && d.handle == g().load3);
        EXPECT_EQ(drawn, c.shown);
    }
    // The fixed draw is replaced with NaN after the loop so that it does not stay set.
    pl::test::FixRnd(std::numeric_limits<float>::quiet_NaN());
}

TEST_F(ShellTest, TheProgramReachesTheTitleWithMusicAndExitsFromTheMenu)
{
    int title_frame = -1;
    // run_game drives the whole program, from loading through the title.
    const int code = run([&] { game::run_game(g()); },
        [&](int n) {
            // At the hundredth present the loading screen has just ended, so the keys are
            // scheduled from the title's first passes, one per frame.
            if (n == 100) {
                title_frame = frame();
                // Exit is the fifth item of the main page.
                for (int i = 1; i <= 4; ++i)
                    press(i, keys::Down);
                press(5, keys::Space);
            }
            // The run is stopped after 200 presents, so code stays -1 unless choosing Exit ended
            // the program first.
            return n > 200;
        });
    EXPECT_EQ(code, 0);
    EXPECT_GT(title_frame, 0);
    // Four Down presses from item 0 leave the selection on Exit, item 4.
    EXPECT_EQ(g().intro_y, 4);
    bool music = false;
    for (const auto& p : pl::test::PlayedSounds())
        music = music || (p.sound == g().sounds[4] && p.channel == g().channel2);
    EXPECT_TRUE(music) << "the title music plays on the channel kept in channel2";
}
