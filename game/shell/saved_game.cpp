// F2 saves the respawn point, the level and the chips, and copies the chip room-state files of
// every room of the reset range into the save folder; F3 on the title brings them back.
#include "game/shell/saved_game.h"
#include "common/room_file.h"
#include "common/value_text.h"
#include "game/base/notice.h"
#include "game/rooms/room_steps.h"
#include "game/rooms/state_folder.h"
#include "game/shell/screens.h"
#include "game/state/game.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fcntl.h>
#include <set>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace game {

namespace {
    const char* const kSaveFile = "save\\qv.txt";
    const char* const kChipStates = "level_zatichki2";
    const char* const kSaveCopy = "level_zatichki_save";
    // A save is made whole as a pair, the save file and its copy, whatever moment the game is
    // killed at. The new copy is filled under a hidden name and then named kNewCopy; the save
    // file's new text is then written to kNextSave, and from the moment that file stands the new
    // save is made: what is left to do (the old copy out of the way to kOldCopy, the new copy
    // under its name, the save file, then kNextSave removed) is done again by the next save,
    // restore or start of the game if a kill cuts it. Before kNextSave stands, the previous save
    // is whole and the new copy is thrown away. Only plain renames, which every file system has.
    //
    // Most saves change the chip files of a few rooms only: the rooms whose files differ from the
    // copy's go into kPartCopy instead, filled the same way, and once kNextSave stands they are
    // put into the copy one by one, each replacing its file whole. What a kill leaves undone the
    // next save, restore or start does again (a file put in already is found to be there).
    const char* const kNextSave = "save\\qv_next.txt";
    const char* const kNewCopy = "level_zatichki_save.new";
    const char* const kOldCopy = "level_zatichki_save.old";
    const char* const kPartCopy = "level_zatichki_save.part";
    // The rooms whose state files the resets, the save and the restore cover.
    constexpr int kRoomsX = roomstate::kResetMaxX + 1, kRoomsY = roomstate::kResetMaxY + 1;
    constexpr int kAll = kRoomsX * kRoomsY;

    bool ensure_folder(const std::string& folder) { return pl::FileType(folder) == 2 || pl::CreateDir(folder); }

    bool remove_if_there(const char* folder) { return pl::FileType(folder) != 2 || pl::RemoveFolder(folder); }

    using FileLook = ShellVars::FileLook;
    using AlikeFiles = ShellVars::AlikeFiles;

    // A folder open to look at its files by name, never through a link.
    class Folder {
    public:
        explicit Folder(const std::string& path)
        {
            const std::string at = pl::ResolvePath(path);
            fd_ = ::open(at.empty() ? "." : at.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        }
        ~Folder()
        {
            if (fd_ >= 0)
                ::close(fd_);
        }
        Folder(const Folder&) = delete;
        Folder& operator=(const Folder&) = delete;

        // How the regular file standing under the name looks; false for anything else.
        bool look(const std::string& name, FileLook& out) const
        {
            struct stat st;
            if (fd_ < 0 || ::fstatat(fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
                return false;
            out.dev = st.st_dev;
            out.ino = st.st_ino;
            out.size = st.st_size;
            out.mtime_ns = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
            out.ctime_ns = static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
            return true;
        }

        // The bytes of the regular file under the name, `size` of them; false when it holds
        // other than that many.
        bool read(const std::string& name, int64_t size, std::string& out) const
        {
            if (size < 0 || size > 65536)
                return false;
            const int fd = fd_ < 0 ? -1 : ::openat(fd_, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0)
                return false;
            out.assign(static_cast<size_t>(size) + 1, '\0');
            const ssize_t n = ::pread(fd, out.data(), out.size(), 0);
            ::close(fd);
            return n == size;
        }

    private:
        int fd_ = -1;
    };

} // namespace

// One watch on the chip folder and one on the save copy, each for what is done to the files in
// it (written, made, removed, renamed) and to itself.
struct ShellVars::SaveWatch {
    int fd = -1;
    int chip_wd = -1, copy_wd = -1;
    std::vector<uint8_t> named; // by room: a notice named its file since it was found alike
    ~SaveWatch()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

namespace {
    constexpr uint32_t kSaveNotices = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM
        | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

    // The room a file name stands for, up to letter case: -1 for any other name.
    int room_named(const char* name)
    {
        std::string lowered(name);
        for (char& c : lowered)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        int32_t x = 0, y = 0;
        if (!rooms::parse_room_name(lowered, ".txt", x, y) || x < 0 || y < 0 || x >= kRoomsX || y >= kRoomsY)
            return -1;
        return roomstate::room_index(x, y);
    }

    // Watches both folders as they stand under their names now; every room counts as named,
    // since what was done before the watch stood is not known. nullptr where the system gives
    // no notices.
    std::shared_ptr<ShellVars::SaveWatch> start_save_watch()
    {
        auto w = std::make_shared<ShellVars::SaveWatch>();
        w->fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        const std::string chips = pl::ResolvePath(kChipStates), copy = pl::ResolvePath(kSaveCopy);
        if (w->fd < 0 || (w->chip_wd = ::inotify_add_watch(w->fd, chips.c_str(), kSaveNotices)) < 0
            || (w->copy_wd = ::inotify_add_watch(w->fd, copy.c_str(), kSaveNotices)) < 0)
            return nullptr;
        w->named.assign(kAll, 1);
        return w;
    }

    // Takes in the notices that came: each room they name is marked. False when the watch no
    // longer stands for the folders (one was moved or removed, or notices were lost).
    bool take_save_notices(ShellVars::SaveWatch& w)
    {
        return roomstate::read_notices(w.fd, [&](const inotify_event* e) {
            if (e->mask & (IN_Q_OVERFLOW | IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT))
                return false;
            if (e->len > 0)
                if (const int i = room_named(e->name); i >= 0)
                    w.named[static_cast<size_t>(i)] = 1;
            return true;
        });
    }

    // The watch, with every notice so far taken in; nullptr when there is none to be had (every
    // room is then looked at).
    ShellVars::SaveWatch* save_watch(Game& g)
    {
        if (g.save_watch && take_save_notices(*g.save_watch))
            return g.save_watch.get();
        g.save_watch = start_save_watch();
        return g.save_watch.get();
    }

    // How a room's chip file stands to its file in the save copy.
    enum class Match : uint8_t {
        Alike, // the same bytes, or neither is there
        Differs, // the copy has no such file, or another one: the chip file is to be copied
        Gone, // the copy has a file for a room that has no chip file
    };

    // Whether each pair of files holds the same bytes. Many pairs (after a start, or after a new
    // game reset the chip files) are read on a few threads at once: on a file system behind a
    // server (FUSE, a network drive) most of the time of a read is the wait for the answer.
    std::vector<uint8_t> same_bytes(const Folder& chips, const Folder& copies,
        const std::vector<std::pair<std::string, std::string>>& names, const std::vector<int64_t>& sizes)
    {
        std::vector<uint8_t> same(names.size(), 0);
        auto part = [&](size_t first, size_t step) {
            std::string a, b;
            for (size_t k = first; k < names.size(); k += step)
                same[k]
                    = chips.read(names[k].first, sizes[k], a) && copies.read(names[k].second, sizes[k], b) && a == b;
        };
        constexpr size_t kThreads = 4, kFewest = 64;
        const size_t shares = names.size() >= kFewest ? kThreads : 1;
        std::vector<std::thread> helpers;
        size_t started = 1; // shares from here on are read on this thread
        for (; started < shares; ++started) {
            try {
                helpers.emplace_back(part, started, shares);
            } catch (const std::system_error&) {
                break; // no thread to be had
            }
        }
        for (size_t t = 0; t < shares; ++t)
            if (t == 0 || t >= started)
                part(t, shares);
        for (std::thread& t : helpers)
            t.join();
        return same;
    }

    // Compares every room's chip file with its file in the save copy (the names found in each,
    // "" for none). A room the copy has no file for is alike where `no_copy_alike` marks it: its
    // chip file is known to hold zeros, or the restore zeroes it anyway; neither file is looked
    // at. A pair of files that look as they did when last found alike is not read: every writer
    // of the game replaces a file whole, a new file under the name, and a file changed in place
    // changes its times. Pairs found alike are remembered in `g`.
    std::vector<Match> compare_with_copy(Game& g, const std::vector<std::string>& chips,
        const std::vector<std::string>& copies, const std::vector<uint8_t>& no_copy_alike)
    {
        const Folder chip_folder(kChipStates), copy_folder(kSaveCopy);
        g.save_alike.resize(kAll);
        ShellVars::SaveWatch* watch = save_watch(g);
        std::vector<Match> match(kAll, Match::Alike);
        std::vector<std::pair<std::string, std::string>> to_read;
        std::vector<int64_t> sizes;
        std::vector<std::pair<size_t, AlikeFiles>> read_rooms;
        for (size_t i = 0; i < kAll; ++i) {
            const std::string &chip = chips[i], &copy = copies[i];
            AlikeFiles& known = g.save_alike[i];
            if (copy.empty() && no_copy_alike[i]) {
                known = AlikeFiles {};
                continue;
            }
            if (watch && !watch->named[i] && known.chip.size >= 0)
                continue; // found alike, and nothing done to either file since
            if (watch)
                watch->named[i] = 0; // looked at now: a change from here on sends a notice
            AlikeFiles now;
            const bool has_chip = !chip.empty() && chip_folder.look(chip, now.chip);
            const bool has_copy = !copy.empty() && copy_folder.look(copy, now.copy);
            if (!has_chip) {
                // A name that holds no regular file is copied, to be refused and told.
                match[i] = !copy.empty() ? Match::Gone : chip.empty() ? Match::Alike : Match::Differs;
            } else if (!has_copy) {
                match[i] = Match::Differs;
            } else if ((now.chip.dev == now.copy.dev && now.chip.ino == now.copy.ino) || now == known) {
                match[i] = Match::Alike;
            } else {
                match[i] = Match::Differs;
                if (now.chip.size == now.copy.size) {
                    to_read.push_back({ chip, copy });
                    sizes.push_back(now.chip.size);
                    read_rooms.push_back({ i, now });
                }
            }
            if (match[i] != Match::Alike)
                known = AlikeFiles {};
        }
        const std::vector<uint8_t> same = same_bytes(chip_folder, copy_folder, to_read, sizes);
        for (size_t k = 0; k < read_rooms.size(); ++k)
            if (same[k]) {
                match[read_rooms[k].first] = Match::Alike;
                g.save_alike[read_rooms[k].first] = read_rooms[k].second;
            }
        return match;
    }

    // Remembers the rooms whose chip file and copy were just made alike.
    void remember_alike(Game& g, const std::vector<std::string>& chips, const std::vector<std::string>& copies,
        const std::vector<int>& rooms)
    {
        // The notices of the copying itself are taken in before the looks: a change after a look
        // sends one of its own.
        ShellVars::SaveWatch* watch = save_watch(g);
        const Folder chip_folder(kChipStates), copy_folder(kSaveCopy);
        g.save_alike.resize(kAll);
        for (int i : rooms) {
            const size_t k = static_cast<size_t>(i);
            if (watch)
                watch->named[k] = 0;
            AlikeFiles now;
            if (chips[k].empty() || copies[k].empty() || !chip_folder.look(chips[k], now.chip)
                || !copy_folder.look(copies[k], now.copy))
                now = AlikeFiles {};
            g.save_alike[k] = now;
        }
    }

    std::string shown(const std::string& path) { return pl::ShownPath(path); }

    // Tells each file of a copy that was not a regular file of its folder (a link is never
    // followed out of it).
    void tell_refused(Game& g, const std::string& folder, const std::vector<std::string>& refused, const char* what)
    {
        for (const std::string& name : refused)
            tell(g, shown(folder + "\\" + name) + " " + what + ": it is not a regular file");
    }

    // The chip files of `pairs` are copied into a new folder beside the save copy, on the disk,
    // named `name` (kNewCopy for a whole copy, kPartCopy for the rooms that changed), before the
    // new save is made. False, with nothing left behind, when anything failed.
    bool copy_chip_states_aside(Game& g, const std::vector<pl::FileCopy>& pairs, const char* name, std::string& why)
    {
        const std::string fresh = pl::MakeFolderBeside(kSaveCopy);
        if (fresh.empty()) {
            why = pl::FileErrorText(pl::FileError());
            return false;
        }
        const pl::CopyResult copied = pl::CopyFiles(kChipStates, fresh, pairs);
        tell_refused(g, kChipStates, copied.refused, "not saved");
        if (copied.failed > 0 || !pl::MoveFolder(fresh, name, pl::Sync::None) || !pl::SyncFolder(name)) {
            why = pl::FileErrorText(pl::FileError());
            pl::RemoveFolder(fresh);
            remove_if_there(name);
            return false;
        }
        return true;
    }

    // The whole of a small file; false when it cannot be read or is larger than a room state
    // could sensibly be.
    bool read_small(const std::string& path, std::string& out)
    {
        out.clear();
        const pl::Stream s = pl::ReadOwnFile(path);
        if (s == 0)
            return false;
        char buf[4096];
        size_t n = 0;
        while (out.size() <= 65536 && (n = pl::ReadBytes(s, buf, sizeof buf)) > 0)
            out.append(buf, n);
        pl::CloseFile(s);
        return out.size() <= 65536;
    }

    // Puts the files of kPartCopy into the save copy, each replacing its file whole, and on the disk.
    bool merge_part_copy()
    {
        std::vector<std::string> names;
        if (!roomstate::room_files(kPartCopy, names))
            return false;
        std::vector<pl::FileCopy> pairs;
        for (const std::string& n : names)
            if (!n.empty())
                pairs.push_back({ n, n });
        return pl::CopyFiles(kPartCopy, kSaveCopy, pairs).failed == 0 && pl::SyncFolder(kSaveCopy);
    }

    // Finishes a save that a kill cut short once it was made, or throws away what one cut short
    // before left behind. "" when all is in order, else why it is not.
    std::string settle_save()
    {
        if (pl::FileType(kNextSave) != 1) {
            remove_if_there(kPartCopy);
            remove_if_there(kNewCopy);
            remove_if_there(kOldCopy);
            return {};
        }
        std::string text;
        if (!read_small(kNextSave, text))
            return shown(kNextSave) + " cannot be read";
        bool moved = true;
        if (pl::FileType(kPartCopy) == 2)
            moved = merge_part_copy();
        else if (pl::FileType(kNewCopy) == 2)
            moved = (pl::FileType(kSaveCopy) != 2
                        || (remove_if_there(kOldCopy) && pl::MoveFolder(kSaveCopy, kOldCopy, pl::Sync::None)))
                && pl::MoveFolder(kNewCopy, kSaveCopy, pl::Sync::Disk);
        if (!moved || !pl::WriteFileAtomic(kSaveFile, text, pl::Sync::Disk) || !pl::DeleteFile(kNextSave))
            return pl::FileErrorText(pl::FileError());
        remove_if_there(kPartCopy);
        remove_if_there(kOldCopy);
        return {};
    }

    // Every room of the range gets the chip state the save holds; a room the save has no copy
    // of had no chips taken. The save copy is listed once; the rooms it has no copy of are
    // zeroed as the chip resets zero them, so that the files the game already knows to hold
    // zeros cost next to nothing. A chip file that holds what the copy's file holds (nothing
    // changed it since the save or the last restore) is not touched. All of them reach the disk
    // before the game goes on.
    int copy_save_to_chip_states(Game& g)
    {
        std::vector<std::string> copies, chips;
        if (!ensure_folder(kChipStates) || !roomstate::room_files(kChipStates, chips))
            return kAll;
        if (pl::FileType(kSaveCopy) == 2 && !roomstate::room_files(kSaveCopy, copies))
            return kAll;
        copies.resize(kAll);
        // The rooms the copy has no file for are zeroed below.
        const std::vector<Match> match = compare_with_copy(g, chips, copies, std::vector<uint8_t>(kAll, 1));
        std::vector<pl::FileCopy> pairs;
        std::vector<int> rooms;
        std::vector<uint8_t> from_copy(kAll, 0);
        for (int i = 0; i < kAll; ++i) {
            const size_t k = static_cast<size_t>(i);
            if (copies[k].empty())
                continue;
            if (match[k] == Match::Alike) {
                from_copy[k] = 1;
                continue;
            }
            if (chips[k].empty())
                chips[k] = roomstate::room_state_name(i / kRoomsY, i % kRoomsY);
            pairs.push_back({ copies[k], chips[k] });
            rooms.push_back(i);
        }
        pl::CopyResult copied;
        {
            const pl::WriteBatch batch;
            copied = pl::CopyFiles(kSaveCopy, kChipStates, pairs);
        }
        tell_refused(g, kSaveCopy, copied.refused, "not restored");
        const std::set<std::string> refused(copied.refused.begin(), copied.refused.end());
        std::vector<int> made_alike;
        for (size_t k = 0; k < pairs.size(); ++k) {
            const int i = rooms[k];
            from_copy[static_cast<size_t>(i)] = refused.count(pairs[k].from) == 0;
            if (copied.written[k]) {
                g.known_zero2.forget(i / kRoomsY, i % kRoomsY);
                made_alike.push_back(i);
            }
        }
        remember_alike(g, chips, copies, made_alike);
        int failed = copied.failed + roomstate::zero_folder(kChipStates, g.known_zero2, &from_copy).failed;
        if (!pl::SyncFolder(kChipStates) && failed == 0)
            failed = kAll;
        return failed;
    }

    // What F2 copies: the rooms whose chip files differ from the save copy's, into kPartCopy,
    // under the names the copy has for them; or, where the copy is missing, has a file for a
    // room without one, or most rooms changed, every chip file into a whole new copy (kNewCopy).
    // A chip file known to hold zeros needs no file in the copy (the restore zeroes the rooms the
    // copy has none for): a whole copy leaves it out, and a copy without one counts as alike.
    struct SavePlan {
        std::vector<pl::FileCopy> pairs;
        std::vector<int> rooms;
        const char* folder = kNewCopy;
    };
    SavePlan plan_save(Game& g, std::vector<std::string>& chips, std::vector<std::string>& copies, std::string& why)
    {
        SavePlan plan;
        if (pl::FileType(kChipStates) == 2 && !roomstate::room_files(kChipStates, chips)) {
            why = "the chip states cannot be listed";
            return plan;
        }
        chips.resize(kAll);
        const bool copy_there = pl::FileType(kSaveCopy) == 2 && roomstate::room_files(kSaveCopy, copies);
        copies.resize(kAll);
        const std::vector<uint8_t> zero = roomstate::known_zeros(kChipStates, g.known_zero2);
        std::vector<Match> match;
        if (copy_there)
            match = compare_with_copy(g, chips, copies, zero);
        const auto changed = std::count(match.begin(), match.end(), Match::Differs);
        const bool whole = !copy_there || std::count(match.begin(), match.end(), Match::Gone) > 0 || changed > kAll / 2;
        for (int x = 0; x < kRoomsX; ++x)
            for (int y = 0; y < kRoomsY; ++y) {
                const int i = roomstate::room_index(x, y);
                const size_t k = static_cast<size_t>(i);
                if (chips[k].empty() || (whole ? zero[k] != 0 : match[k] != Match::Differs))
                    continue;
                const std::string& as = !whole && !copies[k].empty() ? copies[k] : roomstate::room_state_name(x, y);
                plan.pairs.push_back({ chips[k], as });
                plan.rooms.push_back(i);
            }
        if (!whole)
            plan.folder = kPartCopy;
        return plan;
    }

    // A saved game stands for a room of a level the game has: the respawn room's file is there.
    // Anything else (a level number that no folder has, a file of nonsense) would start a game in
    // an empty room.
    bool names_a_room(int32_t level, int32_t x, int32_t y)
    {
        return pl::FileType(rooms::room_file_name(level, x, y)) == 1;
    }
}

std::string room_state_file(const std::string& folder, int x, int y)
{
    return folder + "\\" + roomstate::room_state_name(x, y);
}

void save_game(Game& g)
{
    g.save_key = 1;

    // The state of the room the hero stands in goes to its files first, so that the copy
    // holds the chips taken here too.
    g.save2 = 1;
    g.load_f3_go = 1;
    write_room_state(g);
    g.load_f3_go = 0;

    // An earlier save cut short is finished (or undone) first; then the new copy is made, and
    // the new save stands once its text is written beside the save file.
    std::string why = settle_save();
    const std::array<int32_t, 6> values { g.old_level_X, g.old_level_Y, g.oldX, g.oldY, g.l, g.chip };
    std::vector<std::string> chips, copies;
    SavePlan plan;
    if (why.empty())
        plan = plan_save(g, chips, copies, why);
    bool saved = why.empty() && copy_chip_states_aside(g, plan.pairs, plan.folder, why);
    if (saved && (!ensure_folder("save") || !vtext::write_values(kNextSave, values))) {
        why = pl::FileErrorText(pl::FileError());
        remove_if_there(plan.folder);
        saved = false;
    }
    if (!saved) {
        // The saved-game flash would tell the player the opposite of what happened.
        g.save_key = 0;
        g.save_image = 0;
        g.save_alike.clear();
        tell(g, "Game not saved: " + why + "; the previous save is kept");
        return;
    }
    if (const std::string left = settle_save(); !left.empty()) {
        g.save_alike.clear();
        tell(g, "Game saved, but not yet in place: " + left + "; the next start puts it there");
        return;
    }
    // The copy's names now, for the rooms just copied.
    if (plan.folder == kNewCopy) {
        copies.assign(kAll, std::string());
        g.save_alike.assign(kAll, AlikeFiles {});
    }
    for (size_t k = 0; k < plan.pairs.size(); ++k)
        copies[static_cast<size_t>(plan.rooms[k])] = plan.pairs[k].to;
    remember_alike(g, chips, copies, plan.rooms);
}

void finish_cut_save(Game& g)
{
    if (const std::string why = settle_save(); !why.empty())
        tell(g, "The last save, cut short, is not finished: " + why);
}

bool restore_saved_game(Game& g)
{
    if (const std::string why = settle_save(); !why.empty()) {
        tell(g, "Saved game not restored: the last save, cut short, cannot be finished: " + why);
        return false;
    }
    vtext::Lines in;
    if (!vtext::read_own_lines(kSaveFile, in, 6))
        return false;
    if (!names_a_room(in.value(5), in.value(1), in.value(2))) {
        tell(g,
            "Saved game not restored: it names no room of level " + vtext::to_text(in.value(5)) + " ("
                + shown(rooms::room_file_name(in.value(5), in.value(1), in.value(2))) + " is missing)");
        return false;
    }
    g.old_level_X = in.value(1);
    g.old_level_Y = in.value(2);
    g.oldX = in.value(3);
    g.oldY = in.value(4);
    g.l = in.value(5);
    g.chip = in.value(6);
    g.line = in.line(6);
    if (g.sound == 1)
        pl::StopChannel(g.channel2);

    if (int failed = copy_save_to_chip_states(g); failed > 0)
        tell(g,
            std::to_string(failed)
                + " chip states of the saved game not restored: " + pl::FileErrorText(pl::FileError()));
    // The other two families start afresh, as in any new game; the chip files just restored
    // must not be reset by a chip reset still pending from a game left before its first frame.
    g.zatichka = 1;
    g.zatichka_2 = 0;
    // Nor may a write of the room the game left, still asked for when it was left, put that
    // room's cells into the restored files under the respawn room's name.
    g.save2 = 0;
    pend_game_start(g);
    return true;
}

} // namespace game
