/*
 * Gives each editor test a fresh working folder linked to the runnable data folder, without its
 * level folders or clipboard, and drives the editor through posted platform events. Script steps
 * only queue input and events. run() then starts the editor, lets an optional script queue more
 * after start-up, and runs the loop until a ProgramEnd gives its code. numbered_room and same_room
 * build and compare rooms with known values.
 */
#include "editor_fixture.h"

#include "common/room_file.h"
#include "editor/shell/shell_steps.h"
#include "platform/gui.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>

namespace fs = std::filesystem;

namespace editor_test {

namespace {
    // Level folders stay out: each test lays out the rooms it needs.
    bool left_out(const fs::path& relative)
    {
        // Only the first path component is matched, so "level0/x0y0.txt" and "level7" are both
        // left out, while "copy.txt" is left out only at the top level.
        static const std::regex level_folder("level.*");
        return std::regex_match(relative.begin()->string(), level_folder) || relative == "copy.txt";
    }
} // namespace

void EditorTest::SetUp()
{
    pl::Init(pl::Backend::Headless);
    pl::gui::Init(pl::Backend::Headless);
    const fs::path run = testing_support::runDir();
    ASSERT_TRUE(fs::exists(run / "sprites" / "x_PLAN1.png")) << "no generated editor pictures: build artdata";
    ASSERT_TRUE(fs::exists(run / "clear.txt")) << "no blank-room template in the runnable folder";
    testing_support::linkTree(run, dir_.path(), left_out);
    editor_ = std::make_unique<editor::Editor>();
}

void EditorTest::TearDown() { }

void EditorTest::write(const std::string& name, const std::string& text)
{
    std::string path = name;
    std::replace(path.begin(), path.end(), '\\', '/');
    std::error_code ec;
    // Removing first turns a linked file into a new plain file, so the runnable folder's copy
    // keeps its bytes; the error is ignored when nothing is there.
    fs::remove(dir_.path() / path, ec);
    dir_.write(path, text);
}

int EditorTest::run(const std::function<void()>& script)
{
    testing::internal::CaptureStdout();
    int code = 0;
    // If the loop returns without a ProgramEnd, the result stays 0.
    try {
        editor::start_up(e());
        if (script)
            script();
        editor::run_editor(e());
    } catch (const pl::ProgramEnd& end) {
        code = end.code;
    }
    out_ = testing::internal::GetCapturedStdout();
    return code;
}

void EditorTest::event(int id, int data) { pl::gui::test::PostEvent(id, data); }
void EditorTest::menu(int tag) { event(pl::gui::EVENT_MENUACTION, tag); }
void EditorTest::button(int index) { pl::gui::test::ClickToolbar(index); }
void EditorTest::move(int x, int y)
{
    pl::gui::test::PostMouse(x, y);
    event(pl::gui::EVENT_MOUSEMOVE);
}
void EditorTest::left(bool down)
{
    pl::gui::test::PostButton(1, down);
    event(down ? pl::gui::EVENT_MOUSEDOWN : pl::gui::EVENT_MOUSEUP, 1);
}
void EditorTest::key(int k, bool down)
{
    pl::gui::test::PostKey(k, down);
    event(down ? pl::gui::EVENT_KEYDOWN : pl::gui::EVENT_KEYUP, k);
}
void EditorTest::tap(int k)
{
    pl::gui::test::PostKey(k, true);
    pl::gui::test::PostKey(k, false);
    // Only the key-up event is posted; the pressed and released states both arrive with it.
    event(pl::gui::EVENT_KEYUP, k);
}
void EditorTest::wheel(int notches) { pl::gui::test::PostWheel(notches); }
void EditorTest::idle() { event(8194); }

uint32_t EditorTest::presented(int x, int y)
{
    const std::vector<uint32_t> px = pl::test::Presented();
    // Rows are 624 pixels wide, so (192, 7) is index 7 * 624 + 192 = 4560; at() throws past the
    // end.
    return px.at(static_cast<size_t>(y) * 624 + static_cast<size_t>(x));
}

uint32_t EditorTest::frame_pixel(pl::Image strip, int frame, int x, int y)
{
    return pl::ReadPixel(pl::LockImage(strip, frame), x, y);
}

rooms::CellRecord numbered_room(int seed)
{
    rooms::CellRecord cells {};
    for (int k = 1; k <= rooms::kCells; ++k)
        for (int b = 1; b <= rooms::kBlocks; ++b)
            rooms::block_field(cells[k], b) = (seed * 7 + k * 3 + b * 11) % 300 - (b == 5 ? 48 : 0);
    return cells;
}

bool same_room(const rooms::CellRecord& a, const rooms::CellRecord& b)
{
    // Cell 0 is not compared; the first differing field ends the search.
    for (int k = 1; k <= rooms::kCells; ++k)
        for (int bl = 1; bl <= rooms::kBlocks; ++bl)
            if (rooms::block_field(a[k], bl) != rooms::block_field(b[k], bl)) {
                return false;
            }
    return true;
}

} // namespace editor_test
