// The room-state folders as a whole: putting 104 zero lines into the files of every room from
// X 0 to 35 and Y 0 to 25 of one folder, fast enough for the one frame it happens in.
//
// A reset at every level start, death and level exit would rewrite up to 2808 files. Most of
// them already hold zeros (only the rooms visited since the last reset changed), so a file is
// only written when it does not: its content is checked once, and afterwards a file whose
// identity, size and times are those seen at that check is known to hold zeros still. Any
// writer that changes a file changes its times; a stamp taken within the clock tick of the
// file's last change is not trusted (a write in that same tick could keep the times), so what
// is on disk afterwards is the same as if every file had been written. Where the system sends
// notices of changes to a folder and its files, a file of which no notice came since its
// trusted stamp is not even looked at, so a reset that finds nothing changed
// costs a few calls per folder rather than one per file.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct inotify_event;

namespace roomstate {

// Reads every notice waiting on the (non-blocking) inotify descriptor `fd` and hands each to
// `each`. False when the descriptor failed or `each` said the watch no longer stands (it
// returned false); true once no notice is left.
bool read_notices(int fd, const std::function<bool(const inotify_event*)>& each);

constexpr int kResetMaxX = 35;
constexpr int kResetMaxY = 25;
constexpr int kResetRooms = (kResetMaxX + 1) * (kResetMaxY + 1); // 936

// Where a room stands in the lists below.
constexpr int room_index(int32_t x, int32_t y) { return x * (kResetMaxY + 1) + y; }

// What a file looked like when it was known to hold zeros.
struct Stamp {
    bool valid = false;
    uint64_t dev = 0, ino = 0, links = 0;
    int64_t size = 0, mtime_ns = 0, ctime_ns = 0;
    bool operator==(const Stamp&) const = default;
};

// The system's change notices for one folder, where it gives them: a file of the folder that
// no notice names since its stamp was taken has not been written, and need not be looked at.
struct FolderWatch;

// The files of one folder known to hold zeros, by room (X * 26 + Y), and the file names the
// folder held when it was last listed. Making, removing or renaming a file in a folder changes
// the folder's own times, so while its stamp is the one seen at the listing the names still hold.
struct KnownZero {
    std::vector<Stamp> rooms;
    Stamp folder;
    std::vector<std::string> names; // by room: the file that stands for it, "" when it has none
    std::shared_ptr<FolderWatch> watch;
    std::vector<uint8_t> watched; // by room: stamp taken under the watch, no notice since
    void forget(int32_t x, int32_t y);
    void forget_all()
    {
        rooms.clear();
        folder = Stamp {};
        names.clear();
        watched.clear();
    }
};

// The clock a stamp is judged against: nanoseconds of the real-time clock the file system takes
// its times from. Tests put their own in place to stand on either side of the two seconds a
// change needs to settle; nullptr puts the system's back.
using Clock = int64_t (*)();
void set_clock(Clock clock);

struct ResetFigures {
    int checked = 0; // contents read
    int written = 0; // files (re)written
    int failed = 0; // files that could not be written
};

// "x<X>y<Y>.txt"
std::string room_state_name(int32_t x, int32_t y);

// Makes every file of the reset range in `folder` hold 104 lines "0" (CR LF), creating the folder
// when it is missing. Files are found as the platform finds them (backslashes, letter case).
// Failures are reported on standard error and counted (the caller tells them on the screen). The rooms that `keep`
// marks (by room_index) are not looked at: their files stay as they are.
ResetFigures zero_folder(const std::string& folder, KnownZero& known, const std::vector<uint8_t>* keep = nullptr);

// The rooms (by room_index) whose files in `folder` are known to hold zeros now, told without
// reading a file: those an earlier zero_folder found or made holding zeros, as far as their
// stamps and the change notices since tell. 0 for the rest, whatever they hold.
std::vector<uint8_t> known_zeros(const std::string& folder, KnownZero& known);

// The file that stands for each room in `folder` (by room_index), found up to letter case as
// zero_folder finds them: "" where the room has none. False when the folder cannot be listed.
bool room_files(const std::string& folder, std::vector<std::string>& names);

} // namespace roomstate
