// The quit prompts of the play, title and next-level screens while they hold: the window keeps
// being shown and polled, and what it shows stays the frame last presented before the hold.
#include "shell_fixture.h"

#include "game/base/keys.h"
#include "platform/platform.h"

#include <algorithm>
#include <set>

using namespace shell_test;
namespace keys = game::keys;

namespace {
class QuitPromptTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        start_up();
        g().zatichka = 0;
        g().Load = 0;
    }
};

size_t colours(const std::vector<uint32_t>& picture)
{
    return std::set<uint32_t>(picture.begin(), picture.end()).size();
}

size_t differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    if (a.size() != b.size())
        return std::max(a.size(), b.size());
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i)
        n += a[i] != b[i] ? 1 : 0;
    return n;
}
}

TEST_F(QuitPromptTest, AHeldPromptKeepsShowingItsLastPresentedFrame)
{
    // The play frame draws a picture for its room, so the prompt has something to cover.
    step_log().action = [](game::Game& s, const std::string& step) {
        if (step == "draw_room")
            pl::DrawImage(s.quorvin3, 0, 0);
    };
    struct Case {
        const char* name;
        std::function<void(game::Game&)> screen;
        int game::Game::*quit;
        int game::Game::*quit_time;
    };
    const Case cases[] = {
        { "play", [](game::Game& s) { game::play(s, step_log().steps()); }, &game::Game::quit, &game::Game::quit_time },
        { "title", [](game::Game& s) { game::title_screen(s); }, &game::Game::quit2, &game::Game::quit_time2 },
        { "next level", [](game::Game& s) { game::next_level_screen(s); }, &game::Game::quit2,
            &game::Game::quit_time2 },
    };
    constexpr int kPolls = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g().*c.quit = 0;
        g().*c.quit_time = -1; // a later prompt: the screen runs on under it before it holds
        press(3, keys::Escape);
        press(3 + kPolls + 10, keys::N);
        std::vector<uint32_t> first;
        int polls = 0;
        run([&] { c.screen(g()); },
            [&](int n) {
                if (g().*c.quit == 1 && g().*c.quit_time > 1) {
                    if (polls++ == 0) {
                        first = pl::test::Presented();
                    } else if (polls == kPolls) {
                        EXPECT_EQ(differing(pl::test::Presented(), first), 0u) << "after " << polls << " polls";
                    }
                }
                return n >= kPolls + 20;
            });
        EXPECT_GE(polls, kPolls) << "the prompt held the screen";
        EXPECT_EQ(g().*c.quit, 0) << "N, pressed while it held, closed it";
        // The screen under one layer of the grid, not a grid piled up into one colour.
        EXPECT_GT(colours(first), 8u);
    }
}
