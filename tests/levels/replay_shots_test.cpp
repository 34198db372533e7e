// The pictures a replay leaves for a person to look at (the replay tool's "show" writes them
// from its window): one when the hero first stands in each room, one of the level's last frame.
#include "replay.h"

#include "game/state/game.h"
#include "platform/platform.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

TEST(ReplayShots, APictureOfEveryRoomStoodInAndOfTheLastFrame)
{
    testing_support::TempDir dir;
    pl::Init(pl::Backend::Headless);
    testing_support::linkShippedLevels(dir.path());
    for (const char* folder : { "level_zatichki", "level_zatichki2", "level_zatichki3" })
        fs::create_directories(dir.path() / folder);
    const fs::path shots = dir.path() / "shots";
    fs::create_directories(shots);

    std::ifstream in(testing_support::sourceDir() / "levels" / "level9" / "replay.txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    replay::Script script;
    std::string error;
    ASSERT_TRUE(replay::parse(text.str(), script, error)) << error;
    replay::Options options;
    options.shots = shots.string();
    auto g = std::make_unique<game::Game>();
    const auto outcomes = replay::play(*g, { { 9, script } }, options);
    pl::test::ClearScript();
    ASSERT_EQ(outcomes.size(), 1u);
    const replay::Outcome& o = outcomes[0];
    ASSERT_EQ(o.left, replay::Left::NextLevel);
    ASSERT_GE(o.rooms.size(), 2u);

    auto name
        = [](const replay::Room& r) { return "level9-x" + std::to_string(r.first) + "y" + std::to_string(r.second); };
    std::set<std::string> want, got;
    for (const replay::Room& r : o.rooms)
        want.insert(name(r) + ".png");
    std::string end;
    for (const auto& f : fs::directory_iterator(shots)) {
        const std::string file = f.path().filename().string();
        if (file.size() > 8 && file.compare(file.size() - 8, 8, "-end.png") == 0) {
            EXPECT_TRUE(end.empty()) << "a second end picture " << file;
            end = file;
        } else {
            got.insert(file);
        }
    }
    EXPECT_EQ(got, want);
    // The last frame is taken in the room the hero last stood in, the exit's room.
    bool endOfARoom = false;
    for (const replay::Room& r : o.rooms)
        endOfARoom = endOfARoom || end == name(r) + "-end.png";
    EXPECT_TRUE(endOfARoom) << end;

    // Every picture is a whole frame of the display with something drawn in it, and the end's is
    // the frame the level was left on, pixel for pixel.
    const int w = pl::GraphicsWidth(), h = pl::GraphicsHeight();
    for (const std::string& file : got) {
        SCOPED_TRACE(file);
        const pl::Pixmap p = pl::LoadPixmapPNG((shots / file).string());
        ASSERT_EQ(pl::PixmapWidth(p), w);
        ASSERT_EQ(pl::PixmapHeight(p), h);
        std::set<uint32_t> colours;
        for (int y = 0; y < h && colours.size() < 16; y += 7)
            for (int x = 0; x < w; x += 7)
                colours.insert(pl::ReadPixel(p, x, y));
        EXPECT_GE(colours.size(), 16u);
        pl::FreePixmap(p);
    }
    const pl::Pixmap last = pl::LoadPixmapPNG((shots / end).string());
    ASSERT_EQ(pl::PixmapWidth(last), w);
    const std::vector<uint32_t> presented = pl::test::Presented();
    int differing = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            differing += (pl::ReadPixel(last, x, y) | 0xFF000000u)
                != (presented[static_cast<size_t>(y * w + x)] | 0xFF000000u);
    EXPECT_EQ(differing, 0);
    pl::FreePixmap(last);
}
