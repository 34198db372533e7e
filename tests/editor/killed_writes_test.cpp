// The room editor killed while it writes a room or the clipboard leaves both files with their
// old contents, whole; what the killed writes left behind goes at the next write.
#include "editor_fixture.h"

#include "common/room_file.h"
#include "editor/shell/shell_steps.h"
#include "platform/gui.h"

namespace editor_test {
namespace {

    using namespace editor;

    TEST_F(EditorTest, KilledRoomAndClipboardWritesLeaveBothFilesWhole)
    {
        write("level0/x0y0.txt", rooms::room_text(numbered_room(4)));
        write("copy.txt", rooms::room_text(numbered_room(5)));
        const auto before = dir().files();

        pl::test::AbandonWrites(true);
        menu(MENU_COPY); // the clipboard and the room
        e().tabf = 9;
        pl::gui::test::PostButton(1, true);
        move(312, 72); // a painted cell: the autosave
        left(false);
        EXPECT_EQ(run(), -1);
        pl::test::AbandonWrites(false);
        EXPECT_EQ(testing_support::changedFiles(before, dir().files()), std::vector<std::string> {});
        EXPECT_FALSE(dir().temporaries().empty());

        pl::Init(pl::Backend::Headless);
        pl::gui::Init(pl::Backend::Headless);
        menu(MENU_COPY);
        EXPECT_EQ(run(), -1);
        EXPECT_EQ(read("copy.txt"), read("level0/x0y0.txt"));
        EXPECT_NE(read("copy.txt"), rooms::room_text(numbered_room(5)));
        EXPECT_TRUE(dir().temporaries().empty());
    }

} // namespace
} // namespace editor_test
