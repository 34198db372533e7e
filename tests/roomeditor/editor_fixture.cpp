/*
 * Sets up and drives a headless game for room-editor tests. SetUp links the runnable data folder
 * into a temporary working folder, starts the game, lays out the cell origins and selects level 5.
 * The input helpers schedule key and mouse events at frames counted from `start_`. `run_editor`
 * then runs the editor under a flip hook that counts presents and aborts it past a limit. The
 * remaining helpers turn room pixels into display pixels, and build, compare and write room
 * records.
 */
#include "editor_fixture.h"

#include "game/roomeditor/roomeditor_steps.h"
#include "game/shell/screens.h"
#include "platform/platform.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace roomeditor_test {

namespace {

    // Thrown from the flip hook to unwind out of `room_editor` once it overruns; `run_editor`
    // catches it.
    struct Stop { };

    // Shared between `run_editor` and `on_flip` through the hook's user pointer. It lives on
    // `run_editor`'s stack, so the hook must be removed before that function returns.
    struct HookState {
        int start = 0;
        int limit = 0;
        std::function<void(int)> hook;
        bool overrun = false;
    };

    void on_flip(int frame, void* user)
    {
        auto* s = static_cast<HookState*>(user);
        // Presents since opening, e.g. start 100 and frame 103 give 3.
        const int passes = frame - s->start;
        if (s->hook)
            s->hook(passes);
        // With the default limit of 200, the 201st present throws.
        if (passes > s->limit) {
            s->overrun = true;
            throw Stop {};
        }
    }
}

void EditorTest::SetUp()
{
    pl::Init(pl::Backend::Headless);
    const fs::path run = testing_support::runDir();
    ASSERT_TRUE(fs::exists(run / "PLAN4_editor.png")) << "the runnable data folder has no generated pictures";
    testing_support::linkTree(run, dir_.path(), testing_support::gameWrites);
    game_ = std::make_unique<game::Game>();
    game::start_up(g());
    // The cell origins, as the cell pass has set them long before the editor can open.
    for (int c = 1; c <= 14; ++c)
        g().a[static_cast<size_t>(c)] = (c - 1) * 48;
    for (int r = 1; r <= 9; ++r)
        g().b[static_cast<size_t>(r)] = (r - 1) * 48;
    g().l = 5;
    fs::create_directories(dir_.path() / "level5");
    start_ = pl::test::Frame();
}

void EditorTest::TearDown()
{
    // Drops the hook and the scripted input so neither carries into the next test.
    pl::test::OnFlip(nullptr, nullptr);
    pl::test::ClearScript();
}

void EditorTest::press(int pass, int key) { pl::test::KeyPress(start_ + pass, key); }

void EditorTest::hold(int pass, int key, int passes)
{
    pl::test::KeyDownAt(start_ + pass, key);
    // A length of 100000 or more schedules no release, so the key stays down for the rest of the
    // script.
    if (passes < 100000)
        pl::test::KeyUpAt(start_ + pass + passes, key);
}

void EditorTest::mouse(int pass, std::pair<int, int> at) { pl::test::MouseMoveAt(start_ + pass, at.first, at.second); }

void EditorTest::button(int pass, int b, int passes)
{
    pl::test::MouseButtonAt(start_ + pass, b, true);
    if (passes < 100000)
        pl::test::MouseButtonAt(start_ + pass + passes, b, false);
}

void EditorTest::run_editor(const std::function<void(int)>& hook, int limit)
{
    start_ = pl::test::Frame();
    HookState state { start_, limit, hook, false };
    pl::test::OnFlip(on_flip, &state);
    g().editor = 1;
    try {
        game::room_editor(g());
    } catch (const Stop&) {
    }
    pl::test::OnFlip(nullptr, nullptr);
    EXPECT_FALSE(state.overrun) << "the editor did not close";
    // Read back by `presented()`.
    closed_at_ = pl::test::Frame() - start_;
    // A later script counts from the next opening.
    start_ = pl::test::Frame();
}

int EditorTest::presented() const { return closed_at_; }

std::pair<int, int> EditorTest::at_room(float x, float y)
{
    // x and y scale separately, and the cast truncates toward zero.
    return { static_cast<int>(x * g().zoom), static_cast<int>(y * g().zoom2) };
}

std::pair<int, int> EditorTest::middle(int k)
{
    // Cells are 48 room pixels square, so adding 24 reaches the middle: a column origin of 48
    // gives 72 before zoom.
    return at_room(static_cast<float>(g().a[static_cast<size_t>(rooms::cellColumn(k))] + 24),
        static_cast<float>(g().b[static_cast<size_t>(rooms::cellRow(k))] + 24));
}

std::pair<int, int> EditorTest::corner(int k)
{
    const auto top_left = at_room(static_cast<float>(g().a[static_cast<size_t>(rooms::cellColumn(k))]),
        static_cast<float>(g().b[static_cast<size_t>(rooms::cellRow(k))]));
    return { top_left.first - 1, top_left.second - 1 };
}

void EditorTest::fresh_grid_picture()
{
    // The new picture is loaded before the old one is freed, so the new handle cannot reuse the
    // old one.
    const pl::Image old = g().r;
    g().r = pl::LoadImage("reshotka1.png");
    pl::FreeImage(old);
}

rooms::CellRecord EditorTest::sample_room(int seed)
{
    rooms::CellRecord cells {};
    for (int k = 1; k <= rooms::kCells; ++k)
        for (int b = 1; b <= rooms::kBlocks; ++b)
            rooms::block_field(cells[static_cast<size_t>(k)], b) = (seed * 7 + k * 3 + b * 11) % 60 - (b >= 4 ? 20 : 0);
    return cells;
}

bool EditorTest::same_room_fields(const rooms::CellRecord& a, const rooms::CellRecord& b)
{
    for (int k = 1; k <= rooms::kCells; ++k)
        for (int f = 1; f <= rooms::kBlocks; ++f)
            if (rooms::block_field(a[static_cast<size_t>(k)], f) != rooms::block_field(b[static_cast<size_t>(k)], f))
                return false;
    return true;
}

std::string EditorTest::room_path(int level, int x, int y) const
{
    // Level 5, x 1, y -1 gives "level5/x1y-1.txt".
    return "level" + std::to_string(level) + "/x" + std::to_string(x) + "y" + std::to_string(y) + ".txt";
}

void EditorTest::write_room(int level, int x, int y, const rooms::CellRecord& cells)
{
    dir_.write(room_path(level, x, y), rooms::room_text(cells));
}

} // namespace roomeditor_test
