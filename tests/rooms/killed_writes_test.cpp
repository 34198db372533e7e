// A game killed while it writes the room-state files (room exits, resets) or the screen capture
// leaves every file with its old contents, whole; what the killed writes left behind goes at the
// next write.
#include "rooms_fixture.h"

namespace rooms_test {
namespace {

    TEST_F(RoomsTest, KilledRoomExitsAndResetsLeaveEveryFileWhole)
    {
        g.l = 2;
        g.level_x = 3;
        g.level_y = 4;
        write_room(2, 3, 4);
        write_room(2, 4, 4);
        g.Load = 1;
        g.new_xy = 1;
        frame();
        auto ones = [](int) { return 1; };
        for (const char* folder : { game::kStateFolder1, game::kStateFolder2, game::kStateFolder3 }) {
            write_state(folder, 3, 4, ones);
            write_state(folder, 0, 0, ones);
        }
        dir.write("screen", "old picture");
        const auto before = dir.files();

        pl::test::AbandonWrites(true);
        g.scroll = 1; // the slide captures the screen
        g.cells[12].zatichka = 5;
        g.xpos = 600;
        for (int i = 0; i < 40; ++i)
            frame();
        ASSERT_EQ(g.level_x, 4);
        g.zatichka = 1;
        g.zatichka_2 = 1;
        testing::internal::CaptureStderr(); // every failed reset says so
        frame();
        testing::internal::GetCapturedStderr();
        pl::test::AbandonWrites(false);

        EXPECT_EQ(testing_support::changedFiles(before, dir.files()), std::vector<std::string> {});
        EXPECT_FALSE(dir.temporaries().empty());

        // The next writes go through, and nothing of the killed ones is left.
        g.zatichka = 1;
        g.zatichka_2 = 1;
        frame();
        g.xpos = -20;
        for (int i = 0; i < 40; ++i)
            frame();
        ASSERT_EQ(g.level_x, 3);
        EXPECT_TRUE(dir.temporaries().empty());
        EXPECT_EQ(state_text(game::kStateFolder2, 0, 0), zero_state());
        EXPECT_NE(dir.read("screen"), "old picture");
    }

} // namespace
} // namespace rooms_test
