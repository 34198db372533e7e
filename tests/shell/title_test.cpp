// The title screen: its three menu pages, the options they cycle, the pulse, the quit prompt,
// the episodes and number keys, and F3 without a saved game.
#include "shell_fixture.h"

#include "game/base/keys.h"
#include "platform/platform.h"

#include <optional>
#include <vector>

using namespace shell_test;
namespace keys = game::keys;

namespace {
// title() skips this value, so it leaves one pass in a press list without a key.
constexpr int kNoKey = 0; // a pass without a key press

// Each title test starts after a full start_up, so pictures, sounds and channels are already
// loaded.
class TitleTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        start_up();
    }

    // Presses the keys one per pass from the next pass on, then lets `extra` more passes run.
    // Returns the screen the title left for, or nothing when it was still running.
    std::optional<game::Screen> title(const std::vector<int>& presses, int extra = 1, int* code = nullptr)
    {
        // Key i is pressed for pass i + 1: {Up, Down} gives Up on the first pass and Down on the
        // second.
        for (size_t i = 0; i < presses.size(); ++i)
            if (presses[i] != kNoKey)
                press(static_cast<int>(i) + 1, presses[i]);
        std::optional<game::Screen> next;
        // The extra passes let the last key take effect; if the title has not returned by then,
        // next stays empty.
        const int total = static_cast<int>(presses.size()) + extra;
        const int c = run_frames([&] { next = game::title_screen(g()); }, total);
        if (code)
            *code = c;
        return next;
    }

    // The texts drawn in one pass of the title (with the keys of that pass).
    std::vector<pl::test::DrawCall> one_pass_texts()
    {
        // Recording is on for this single pass only and is turned off afterwards, so later runs do
        // not gather draws.
        pl::test::RecordDraws(true);
        run_frames([&] { game::title_screen(g()); }, 1);
        std::vector<pl::test::DrawCall> texts;
        for (const auto& d : pl::test::Draws())
            if (d.kind == pl::test::DrawCall::Text)
                texts.push_back(d);
        pl::test::RecordDraws(false);
        return texts;
    }
};

// repeat(Down, 3) gives {Down, Down, Down}.
std::vector<int> repeat(int key, int n) { return std::vector<int>(static_cast<size_t>(n), key); }

// a is taken by value, so the caller's left list is copied and stays unchanged.
std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
}

TEST_F(TitleTest, ArrowKeysMoveAndWrapOnEachPage)
{
    struct Case {
        const char* name;
        std::vector<int> keys;
        int page, item;
    };
    const Case cases[] = {
        { "up from the top wraps to Exit", { keys::Up }, 0, 4 },
        { "down past Exit wraps to the top", repeat(keys::Down, 5), 0, 0 },
        { "Options opens the options page", repeat(keys::Down, 2) + std::vector { keys::Space }, 1, 0 },
        { "More opens the more page", repeat(keys::Down, 3) + std::vector { keys::Enter }, 2, 0 },
        { "options page has six items", repeat(keys::Down, 2) + std::vector { keys::Space, keys::Up }, 1, 5 },
        { "Done goes back", repeat(keys::Down, 2) + std::vector { keys::Space, keys::Up, keys::Space }, 0, 0 },
        { "more page has three items", repeat(keys::Down, 3) + std::vector { keys::Space, keys::Up }, 2, 2 },
        { "more page Done", repeat(keys::Down, 3) + std::vector { keys::Space, keys::Up, keys::Space }, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Page and item are reset for each case, so every case starts on the main page's top item.
        g().options = 0;
        g().intro_y = 0;
        // Example: Down twice reaches Options, item 2; Space opens page 1 at item 0; Up from there
        // wraps to Done, item 5.
        EXPECT_FALSE(title(c.keys).has_value());
        EXPECT_EQ(g().options, c.page);
        EXPECT_EQ(g().intro_y, c.item);
    }
}

TEST_F(TitleTest, OptionItemsCycleTheirValues)
{
    auto& s = g();
    s.options = 1;

    s.intro_y = 0; // Full screen
    title({ keys::Space });
    // From 0 the first press gives 2, yet the display stays 640 wide with alpha blending.
    EXPECT_EQ(s.full_screen, 2);
    EXPECT_EQ(pl::GraphicsWidth(), 640);
    EXPECT_EQ(pl::GetBlend(), pl::ALPHABLEND);
    title({ keys::Space });
    EXPECT_EQ(s.full_screen, 0);

    s.intro_y = 1; // Sound
    title({ keys::Space });
    EXPECT_EQ(s.sound, 0);
    EXPECT_EQ(s.soundd, 0);
    // Turning sound off also stops the title music on channel2.
    EXPECT_FALSE(pl::ChannelPlaying(s.channel2)) << "the title music stops";
    const size_t played = pl::test::PlayedSounds().size();
    title({ keys::Space });
    EXPECT_EQ(s.sound, 1);
    ASSERT_EQ(pl::test::PlayedSounds().size(), played + 1) << "turning sound on restarts the title music";
    EXPECT_EQ(pl::test::PlayedSounds().back().sound, s.sounds[4]);
    EXPECT_EQ(pl::test::PlayedSounds().back().channel, s.channel2);

    s.intro_y = 2; // Joystic
    title({ keys::Space });
    EXPECT_EQ(s.joy, 0);
    EXPECT_EQ(s.joy2, 0);
    title({ keys::Space });
    EXPECT_EQ(s.joy, 1);

    s.intro_y = 3; // Screen diagonal: the scale pair of each mode, mode 7 keeping the last one
    struct Mode {
        int screen;
        float zoom, zoom2;
    };
    // Each Space steps screen from 1 through 8 and then back to 0; modes 6 and 7 share the 1.062
    // by 1.0 pair.
    const Mode modes[] = { { 1, 1.0f, 1.2f }, { 2, 1.0f, 1.25f }, { 3, 1.062f, 1.2f }, { 4, 1.062f, 1.25f },
        { 5, 1.062f, 1.333f }, { 6, 1.062f, 1.0f }, { 7, 1.062f, 1.0f }, { 8, 1.0f, 1.0f }, { 0, 1.026f, 1.25f } };
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.screen);
        title({ keys::Space });
        EXPECT_EQ(s.screen, m.screen);
        EXPECT_FLOAT_EQ(s.zoom, m.zoom);
        EXPECT_FLOAT_EQ(s.zoom2, m.zoom2);
        // screenn is 33 after every mode change.
        EXPECT_EQ(s.screenn, 33);
    }

    s.intro_y = 4; // Speed: from the default step 5 (40 ms) the table gives 60 .. 80, then 0, 10
    // Each pair is delay2 followed by Delay1; after 8, delay2 wraps to 0.
    const int delays[][2] = { { 6, 60 }, { 7, 70 }, { 8, 80 }, { 0, 0 }, { 1, 10 } };
    for (const auto& d : delays) {
        title({ keys::Space });
        EXPECT_EQ(s.delay2, d[0]);
        EXPECT_EQ(s.Delay1, d[1]);
    }

    s.options = 2;
    s.intro_y = 0; // Dissolved screen
    title({ keys::Space });
    EXPECT_EQ(s.alpha2, 1);
    title({ keys::Space });
    EXPECT_EQ(s.alpha2, 0);
    s.intro_y = 1; // Sync cycles -1, 0, 1
    for (int expected : { 0, 1, -1 }) {
        title({ keys::Space });
        EXPECT_EQ(s.sync, expected);
    }
}

TEST_F(TitleTest, RightAltWithEnterActsAsEnterBecauseTheMenuReadsEnterFirst)
{
    g().intro_y = 3; // More
    // RightAlt is held from the first pass, so it is already down when Enter arrives, and the menu
    // still opens More's page without changing full_screen.
    hold(1, keys::RightAlt);
    title({ keys::Enter });
    EXPECT_EQ(g().options, 2);
    EXPECT_EQ(g().full_screen, 0);
}

TEST_F(TitleTest, PagesDrawTheirLabelsAndValuesWithShadowsAndThePulse)
{
    auto& s = g();
    s.options = 1;
    s.intro_y = 4;
    s.intro_time2b = 13.0f; // the pass adds one: p = 14
    const auto texts = one_pass_texts();

    // Matches text and position exactly; the expected positions are whole numbers.
    auto find = [&](const std::string& text, float x, float y) -> const pl::test::DrawCall* {
        for (const auto& t : texts)
            if (t.text == text && t.x == x && t.y == y)
                return &t;
        return nullptr;
    };
    // Every shadow sits 3 below its text; the Sound row's shadow sits 2 to the right and every
    // other row's sits 3.
    struct Item {
        const char* text;
        float x, y, shadow_dx;
    };
    const Item items[] = {
        { "Full screen", 120, 220, 3 },
        { "Off", 480, 220, 3 },
        { "Sound", 120, 260, 2 },
        { "On", 480, 260, 2 },
        { "Joystic", 120, 300, 3 },
        { "Off", 480, 300, 3 },
        { "Screen diagonal", 120, 340, 3 },
        { "0", 520, 340, 3 },
        { "Speed", 120, 380, 3 },
        { "4", 520, 380, 3 },
        { "Done", 120, 420, 3 },
    };
    for (const Item& i : items) {
        SCOPED_TRACE(std::string(i.text) + " at " + std::to_string(static_cast<int>(i.y)));
        const auto* text = find(i.text, i.x, i.y);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->r, 0);
        EXPECT_EQ(text->g, 102);
        EXPECT_EQ(text->b, 204);
        // Text scale is three times the zoom pair.
        EXPECT_FLOAT_EQ(text->scaleX, s.zoom * 3);
        EXPECT_FLOAT_EQ(text->scaleY, s.zoom2 * 3);
        const auto* shadow = find(i.text, i.x + i.shadow_dx, i.y + 3);
        ASSERT_NE(shadow, nullptr);
        // Shadows are told apart from labels by a red of 35.
        EXPECT_EQ(shadow->r, 35);
    }
    // The selected item, drawn last in the pulse colour (components above 255 drawn as 255).
    const auto& glow = texts.back();
    // Speed, item 4, is the one intro_y selected.
    EXPECT_EQ(glow.text, "Speed");
    EXPECT_EQ(glow.r, 56);
    EXPECT_EQ(glow.g, 158);
    EXPECT_EQ(glow.b, 255);

    s.options = 0;
    std::vector<std::string> labels;
    // The label colour 0,102 leaves out shadows (red 35) and the pulse glow (56,158), so only
    // plain labels are kept.
    for (const auto& t : one_pass_texts())
        if (t.r == 0 && t.g == 102)
            labels.push_back(t.text);
    EXPECT_EQ(
        labels, (std::vector<std::string> { "New Episode Tilbrook", "Episode Vornell", "Options", "More", "Exit" }));

    // alpha2 1 shows as On, and this page draws its values at x 540.
    s.options = 2;
    s.alpha2 = 1;
    std::vector<std::string> more;
    for (const auto& t : one_pass_texts())
        if (t.r == 0 && t.g == 102)
            more.push_back(t.text + "@" + std::to_string(static_cast<int>(t.x)));
    EXPECT_EQ(more, (std::vector<std::string> { "Dissolved screen@120", "On@540", "Sync@120", "-1@540", "Done@120" }));
}

TEST_F(TitleTest, ThePulseRisesAndFallsEveryTwentyNinePasses)
{
    std::vector<int> seen;
    run([&] { game::title_screen(g()); },
        [&](int n) {
            // Read after each present, so the first value, 1, is the count after the first pass.
            seen.push_back(static_cast<int>(g().intro_time2b));
            return n >= 31;
        });
    // The count climbs from 1 to 14, holds at 14 for one more pass, falls to 0 and climbs again,
    // so index 29 is back at 1.
    const std::vector<int> expected { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5,
        4, 3, 2, 1, 0, 1, 2 };
    EXPECT_EQ(seen, expected);
}

TEST_F(TitleTest, TitlePicturesChangeAfterFourHundredFiftyPasses)
{
    auto drawn = [&](pl::Image image) {
        pl::test::RecordDraws(true);
        run_frames([&] { game::title_screen(g()); }, 1);
        for (const auto& d : pl::test::Draws())
            if (d.kind == pl::test::DrawCall::Image && d.handle == image)
                return true;
        return false;
    };
    g().intro_time = 449; // this pass counts 450
    EXPECT_TRUE(drawn(g().quorvin));
    g().intro_time = 450;
    EXPECT_TRUE(drawn(g().quorvin2));
    // Each drawn() call runs one pass, so after the call made at 450 the counter stands at 451.
    EXPECT_FALSE(drawn(g().quorvin)) << "intro_time 451 shows the second picture";
    g().intro_time = 1000;
    // The result is ignored; the call only runs the pass that moves the counter past 1000.
    drawn(g().quorvin4);
    EXPECT_EQ(g().intro_time, 0) << "the counter wraps after passing 1000";
}

// The title pictures and the page's items are copied from a kept picture while they stay the same.
// Against a run in which every pass draws them anew (a fresh copy of the title's top picture each
// pass makes the kept picture stand for the old one), each presented pass is the same picture: with
// the pulse, where the second picture takes over, where the page changes and where an option's
// value changes.
TEST_F(TitleTest, KeptTitlePicturesShowWhatDrawingThemEveryPassAnewShows)
{
    // shown[k] holds every presented picture of run k; run 0 keeps its pictures, while run 1
    // replaces quorvin4 after each present.
    std::vector<std::vector<uint32_t>> shown[2];
    size_t images[2] = { 0, 0 }; // pictures drawn in the later passes
    for (int anew = 0; anew < 2; ++anew) {
        // Both runs start from the same values: 445 places the picture change a few passes in, and
        // item 2 of the main page is Options.
        g().intro_time = 445;
        g().intro_time2b = 3;
        g().intro_time2 = 0;
        g().options = 0;
        g().intro_y = 2;
        g().sound = 1;
        press(4, keys::Space); // into the options page
        press(8, keys::Down);
        press(10, keys::Space); // sound off
        pl::test::RecordDraws(true);
        run([&] { game::title_screen(g()); },
            [&](int frames) {
                // Presented() holds the pixels of the last present, which are compared whole
                // between the two runs.
                shown[anew].push_back(pl::test::Presented());
                for (const auto& d : pl::test::Draws())
                    images[anew] += frames > 1 && d.kind == pl::test::DrawCall::Image ? 1 : 0;
                pl::test::RecordDraws(true);
                if (anew == 1) {
                    // The new picture is loaded before the old one is freed, so quorvin4 never
                    // names a freed picture.
                    const pl::Image old = g().quorvin4;
                    g().quorvin4 = pl::LoadImage("sprites\\quorvin4.png");
                    pl::FreeImage(old);
                }
                return frames >= 12;
            });
        pl::test::RecordDraws(false);
    }
    ASSERT_EQ(shown[0].size(), 12u);
    ASSERT_EQ(shown[1].size(), 12u);
    for (size_t pass = 0; pass < 12; ++pass)
        EXPECT_TRUE(shown[0][pass] == shown[1][pass]) << "pass " << pass;
    // Index 3 is the fourth pass and index 6 the seventh, after the picture change and the Space
    // that opens the options page.
    EXPECT_FALSE(shown[0][3] == shown[0][6]) << "the second picture and the options page show";
    EXPECT_FALSE(shown[0][9] == shown[0][10]) << "the sound's value shows";
    EXPECT_LT(images[0], 8u) << "the kept run draws its pictures only where they change";
    // Two pictures drawn in each of the eleven counted passes give 22.
    EXPECT_EQ(images[1], 2u * 11u) << "the other run draws both pictures every pass";
}

TEST_F(TitleTest, QuitPromptOpensOnEscOrF12AndEndsOnYOrASecondEsc)
{
    struct Case {
        const char* name;
        std::vector<int> keys;
        int code; // -1 still running
        int quit2;
    };
    const Case cases[] = {
        { "ESC then N closes", { keys::Escape, keys::N }, -1, 0 },
        // Until the prompt holds the screen, the title's own ESC test takes a new ESC press.
        { "ESC then ESC in the next pass keeps it open", { keys::Escape, keys::Escape }, -1, 1 },
        { "ESC then ESC once it holds ends", { keys::Escape, kNoKey, kNoKey, keys::Escape }, 0, 1 },
        { "ESC then Y ends", { keys::Escape, keys::Y }, 0, 1 },
        { "F12 opens", { keys::F12 }, -1, 1 },
        { "Exit ends at once", repeat(keys::Up, 1) + std::vector { keys::Space }, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The prompt state and the item are reset so that each case starts with no prompt on the
        // top item.
        g().quit2 = 0;
        g().quit_time2 = 0;
        g().intro_y = 0;
        int code = 0;
        // Three extra passes give the prompt time to take hold before the run is stopped.
        title(c.keys, 3, &code);
        // -1 means the title was still running when it was stopped.
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(g().quit2, c.quit2);
    }
}

TEST_F(TitleTest, QuitPromptHoldsTheScreenAfterTwoPassesAndKeepsTheWindowAlive)
{
    g().quit_time2 = 0;
    press(1, keys::Escape);
    std::vector<int> counts;
    run([&] { game::title_screen(g()); },
        [&](int n) {
            counts.push_back(g().intro_time);
            return n >= 8;
        });
    // Passes 1 and 2 count; the ESC pass and one more draw the prompt over the title, then the
    // prompt holds: frames are still presented but the title no longer counts its passes.
    ASSERT_GE(counts.size(), 8u);
    // The first three passes count 1, 2 and 3; from the fourth pass on, the count stays at 3.
    EXPECT_EQ(counts[0], 1);
    EXPECT_EQ(counts[1], 2);
    EXPECT_EQ(counts[2], 3);
    EXPECT_EQ(counts[3], 3);
    EXPECT_EQ(counts[7], 3);
    EXPECT_EQ(g().quit_time2, 2 + 5);
}

TEST_F(TitleTest, EpisodesAndNumberKeysStartTheirLevelsWithFreshRoomStates)
{
    // Each start file holds room x, room y, x and y, one per line, in the order the cases read
    // them back.
    write("level14/startpoint.txt", lines({ 2, 3, 150, 160 }));
    write("level8/startpoint.txt", lines({ 4, 1, 96, 60 }));
    write("level12/startpoint.txt", lines({ 7, 0, 48, 12 }));
    struct Case {
        const char* name;
        std::vector<int> keys;
        int level, room_x, room_y, x, y;
    };
    const Case cases[] = {
        { "New Episode Tilbrook", { keys::Space }, 14, 2, 3, 150, 160 },
        { "Episode Vornell", { keys::Down, keys::Enter }, 8, 4, 1, 96, 60 },
        { "key 5", { keys::Digit0 + 5 }, 12, 7, 0, 48, 12 },
        { "key 0", { keys::Digit0 }, 0, 0, 1, 336, 156 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g().intro_y = 0;
        g().options = 0;
        // chip 2 and go 0 are set beforehand so the test can see the start reset chip to 0 and set
        // go to 1.
        g().chip = 2;
        g().zatichka = 0;
        g().zatichka_2 = 0;
        g().go = 0;
        const auto next = title(c.keys);
        ASSERT_EQ(next, game::Screen::Loading);
        EXPECT_EQ(g().l, c.level);
        EXPECT_EQ(g().old_level_X, c.room_x);
        EXPECT_EQ(g().old_level_Y, c.room_y);
        EXPECT_EQ(g().oldX, c.x);
        EXPECT_EQ(g().oldY, c.y);
        EXPECT_EQ(g().chip, 0);
        EXPECT_EQ(g().go, 1);
        EXPECT_EQ(g().zatichka_2, 1);
        EXPECT_EQ(g().zatichka, 1) << "a new game does not find the rooms of an earlier game";
        // Starting an episode or level stops the title music.
        EXPECT_FALSE(pl::ChannelPlaying(g().channel2)) << "the title music stops";
    }
}

TEST_F(TitleTest, NumberKeysFollowTheirTableAndTheFirstHitActs)
{
    // Keys 1 to 9 map to levels[0] to levels[8], and key 0 maps to the last entry.
    const int levels[] = { 8, 9, 10, 11, 12, 15, 16, 17, 18, 0 };
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE(n % 10);
        // l is set to -5 so that a level left by the previous case cannot pass the check.
        g().l = -5;
        ASSERT_EQ(title({ keys::Digit0 + n % 10 }), game::Screen::Loading);
        EXPECT_EQ(g().l, levels[n - 1]);
    }
    // Keys 7 and 3 in one pass: 3 is tested first and acts; 7 stays pending for the next visit.
    press(1, keys::Digit0 + 7);
    ASSERT_EQ(title({ keys::Digit0 + 3 }), game::Screen::Loading);
    EXPECT_EQ(g().l, 10);
    // An empty press list still runs one pass, in which the pending 7 acts and gives level 16.
    ASSERT_EQ(title({}), game::Screen::Loading);
    EXPECT_EQ(g().l, 16);
}

TEST_F(TitleTest, ALevelWithoutStartPointFileKeepsTheRespawnPointAndChips)
{
    g().old_level_X = 5;
    g().oldX = 77;
    g().chip = 2;
    pl::test::RecordDraws(true);
    ASSERT_EQ(title({ keys::Digit0 + 2 }), game::Screen::Loading); // level 9, no file
    EXPECT_EQ(g().l, 9);
    EXPECT_EQ(g().old_level_X, 5);
    EXPECT_EQ(g().oldX, 77);
    EXPECT_EQ(g().go, 1);
    bool net_faila = false;
    for (const auto& d : pl::test::Draws())
        net_faila = net_faila || (d.text == "net faila" && d.x == 336 && d.y == 450);
    EXPECT_TRUE(net_faila);
}

TEST_F(TitleTest, F3WithoutASavedGameDoesNothing)
{
    int code = 0;
    const auto next = title({ keys::F3 }, 3, &code);
    EXPECT_FALSE(next.has_value());
    // F3 without a saved game leaves the title running and go at 0.
    EXPECT_EQ(code, -1) << "the title goes on";
    EXPECT_EQ(g().go, 0);
}

TEST_F(TitleTest, ATitlePassSleepsHalfTheFrameDelay)
{
    g().Delay1 = 45;
    const auto slept = pl::test::SleptMs();
    run_frames([&] { game::title_screen(g()); }, 4); // stopped right after the fourth present
    // Only three passes finish their sleep before the run is stopped, each sleeping 45 - 45 / 2 =
    // 23 ms in integer arithmetic.
    EXPECT_EQ(pl::test::SleptMs() - slept, 3 * 23) << "45 - 45 / 2 = 23 ms a pass";
}
