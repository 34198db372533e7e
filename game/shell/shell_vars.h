// Variables of the game that belong to this subsystem alone (see game/state/shared_vars.h for
// the ones several subsystems share). Every variable starts at zero.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace game {

struct ShellVars {
    // ---- loading screen and level start
    int32_t load_time = 0; // frames of the loading screen; ends at 50 with a game start pending, else at 100
    int32_t go = 0; // 1: a game start is pending
    int32_t intro = 0; // 1: the title screen follows the loading screen
    int32_t load3_time = 0; // random number of the current loading frame
    // room extents of a level numbered 778 or more (shown by the text overlay only)
    int32_t level_x_min = 0, level_x_max = 0, level_y_min = 0, level_y_max = 0;

    // ---- title screen and next-level screen
    int32_t intro_time = 0; // pass counter, back to 0 above 1000
    int32_t next_level_music = 0; // counts the next-level screen's first passes up to 2
    int32_t options = 0; // menu page: 0 main, 1 options, 2 more
    int32_t intro_y = 0; // selected item on the page
    float intro_time2b = 0.0f; // pulse of the highlight, 0 to 15
    int32_t intro_time2 = 0; // pulse direction: 0 rising, 1 falling
    int32_t quit2 = 0, quit_time2 = 0; // quit prompt of the title and next-level screens

    // ---- play screen: quit prompt, status icons, save flash
    int32_t quit = 0, quit_time = 0;
    int32_t screenn = 0, soundd = 0, joy2 = 0; // status-icon counters (33 / -33 counting toward 1 / -1)
    int32_t save_key = 0, save_image = 0; // save flash running, and its frame counter

    // ---- a file that could not be written or read, told on the screen (game/base/notice.h)
    std::string notice; // the last told
    int32_t notice_time = 0; // frames it still shows
    struct Told {
        std::string words;
        int32_t time = 0; // frames it still shows
    };
    std::vector<Told> notices; // every notice showing, the oldest first

    // ---- the saved game: for each room, how its chip file and its file in the save copy looked
    // (identity, size and times) when they were last found to hold the same bytes
    struct FileLook {
        uint64_t dev = 0, ino = 0;
        int64_t size = -1, mtime_ns = 0, ctime_ns = 0;
        bool operator==(const FileLook&) const = default;
    };
    struct AlikeFiles {
        FileLook chip, copy;
        bool operator==(const AlikeFiles&) const = default;
    };
    std::vector<AlikeFiles> save_alike; // by room (X * 26 + Y); empty or size -1: not known
    // The system's notices of changes in the chip folder and the save copy, where it gives them:
    // a room found alike that no notice named since need not even be looked at.
    struct SaveWatch;
    std::shared_ptr<SaveWatch> save_watch;
};

} // namespace game
