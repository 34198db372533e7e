// Zeroing a room-state folder: a listing of the folder only when it changed since the last one,
// one status query per file, a content check only for files not known to hold zeros, and a
// write only for those that do not.
// The folder itself is found through the platform; inside it the work is done relative to the
// open folder so that 936 files cost one path lookup.
#include "game/rooms/state_folder.h"

#include "common/room_file.h"
#include "common/value_text.h"
#include "platform/platform.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <system_error>
#include <time.h>
#include <unistd.h>
#include <unordered_map>

namespace roomstate {

bool read_notices(int fd, const std::function<bool(const inotify_event*)>& each)
{
    alignas(inotify_event) char buf[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0)
            return errno == EAGAIN || errno == EWOULDBLOCK;
        if (n == 0)
            return false;
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            if (!each(e))
                return false;
        }
    }
}

// One watch on the folder, for names made, removed or renamed in it, and one on each room's
// file, for writes to it under any of its names.
struct FolderWatch {
    int fd = -1;
    int folder = -1;
    uint64_t dev = 0, ino = 0; // the folder watched
    std::vector<int> files; // by room: the watch on its file, -1 for none
    std::unordered_map<int, int> rooms; // room by file watch
    ~FolderWatch()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

namespace {
    const std::string& zero_text()
    {
        static const std::string text = [] {
            std::string t;
            for (int k = 0; k < 104; ++k)
                vtext::append_line(t, 0);
            return t;
        }();
        return text;
    }

    std::string lower(std::string s)
    {
        for (char& c : s)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return s;
    }

    // The clock that file times are taken from, read before a folder's files are looked at: a
    // file is only trusted to be unchanged later when its times lie well before this moment,
    // since a write within the same tick of the file system's clock could leave the times as
    // they were (the "racy" stamp). Some file systems keep times in steps of one or two seconds.
    int64_t system_now_ns()
    {
        timespec t {};
        ::clock_gettime(CLOCK_REALTIME_COARSE, &t);
        return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
    }
    Clock clock_now = system_now_ns;

    constexpr int64_t kCoarsestTick = 2'000'000'000;

    void fill(const struct stat& st, int64_t now_ns, Stamp& out)
    {
        out.dev = st.st_dev;
        out.ino = st.st_ino;
        out.links = st.st_nlink;
        out.size = st.st_size;
        out.mtime_ns = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        out.ctime_ns = static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
        const int64_t settled = now_ns - kCoarsestTick;
        out.valid = settled > out.mtime_ns && settled > out.ctime_ns;
    }

    bool stamp_of(int dfd, const std::string& name, int64_t now_ns, Stamp& out)
    {
        struct stat st;
        if (::fstatat(dfd, name.c_str(), &st, 0) != 0 || !S_ISREG(st.st_mode))
            return false;
        fill(st, now_ns, out);
        return true;
    }

    // Reads the file once: true with its stamp when it holds exactly the zero lines.
    bool holds_zeros(int dfd, const std::string& name, int64_t now_ns, Stamp& out)
    {
        const std::string& z = zero_text();
        int fd = ::openat(dfd, name.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        struct stat st;
        bool zero = false;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == static_cast<off_t>(z.size())) {
            char buf[400];
            ssize_t n = ::read(fd, buf, sizeof buf);
            zero = n == static_cast<ssize_t>(z.size()) && std::memcmp(buf, z.data(), z.size()) == 0;
            if (zero)
                fill(st, now_ns, out);
        }
        ::close(fd);
        return zero;
    }

    // Replaced whole, like every file the game writes. `folder` is the folder's real path.
    bool write_zeros(const std::string& folder, const std::string& name)
    {
        return pl::WriteFileAtomicExact(folder + "/" + name, zero_text(), pl::Sync::None);
    }

    // The name of every room's file, made once.
    const std::vector<std::string>& room_names()
    {
        static const std::vector<std::string> names = [] {
            std::vector<std::string> n(kResetRooms);
            for (int32_t x = 0; x <= kResetMaxX; ++x)
                for (int32_t y = 0; y <= kResetMaxY; ++y)
                    n[static_cast<size_t>(room_index(x, y))] = room_state_name(x, y);
            return n;
        }();
        return names;
    }

    // The room whose file `lowered` names, up to letter case: -1 for any other name.
    int room_of(const std::string& lowered)
    {
        int32_t x = 0, y = 0;
        if (!rooms::parse_room_name(lowered, ".txt", x, y) || x < 0 || y < 0 || x > kResetMaxX || y > kResetMaxY)
            return -1;
        return room_index(x, y);
    }

    // Lists the folder into `names`: for each room its exact name when present, else the first
    // in name order of those that match it up to letter case.
    bool list_names(int dfd, std::vector<std::string>& names)
    {
        DIR* d = ::fdopendir(::dup(dfd));
        if (!d)
            return false;
        names.assign(kResetRooms, std::string());
        std::vector<bool> exact(kResetRooms, false);
        while (dirent* e = ::readdir(d)) {
            const std::string n = e->d_name;
            const int i = room_of(lower(n));
            if (i < 0 || exact[static_cast<size_t>(i)])
                continue;
            std::string& best = names[static_cast<size_t>(i)];
            if (n == room_names()[static_cast<size_t>(i)]) {
                exact[static_cast<size_t>(i)] = true;
                best = n;
            } else if (best.empty() || n < best) {
                best = n;
            }
        }
        ::closedir(d);
        return true;
    }

    constexpr uint32_t kFileNotices = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF;
    constexpr uint32_t kNotices = kFileNotices | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR;

    // Starts watching the folder at `path`, whose identity `dir` was taken from the folder open
    // for this reset; nullptr where the system gives no notices.
    std::shared_ptr<FolderWatch> start_watch(const std::string& path, const struct stat& dir)
    {
        auto w = std::make_shared<FolderWatch>();
        w->fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (w->fd < 0 || (w->folder = ::inotify_add_watch(w->fd, path.c_str(), kNotices)) < 0)
            return nullptr;
        // The folder under the name now must be the one open: if it was swapped in between, the
        // watch is on another one.
        struct stat st;
        if (::stat(path.c_str(), &st) != 0 || st.st_dev != dir.st_dev || st.st_ino != dir.st_ino)
            return nullptr;
        w->dev = dir.st_dev;
        w->ino = dir.st_ino;
        w->files.assign(kResetRooms, -1);
        return w;
    }

    // Watches the room's file before it is looked at, so that any write after the look sends a
    // notice. False when the system takes no more watches.
    bool watch_file(FolderWatch& w, const std::string& folder_path, const std::string& name, int room)
    {
        const int wd = ::inotify_add_watch(w.fd, (folder_path + "/" + name).c_str(), kFileNotices);
        if (wd < 0)
            return false;
        int& had = w.files[static_cast<size_t>(room)];
        if (had >= 0 && had != wd)
            w.rooms.erase(had);
        had = wd;
        w.rooms[wd] = room;
        return true;
    }

    // Takes in the notices that came since the last reset: every room they name loses its
    // watched mark. False when the watch no longer stands for the folder (it was moved or
    // removed, or notices were lost).
    bool take_notices(FolderWatch& w, KnownZero& known)
    {
        return read_notices(w.fd, [&](const inotify_event* e) {
            if (e->mask & IN_Q_OVERFLOW)
                return false;
            int i = -1;
            if (e->wd == w.folder) {
                if (e->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT))
                    return false;
                if (e->len > 0)
                    i = room_of(lower(e->name));
                // The name may stand for another file now: its watch goes too.
                if (i >= 0 && (e->mask & (IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO))) {
                    int& wd = w.files[static_cast<size_t>(i)];
                    if (wd >= 0) {
                        ::inotify_rm_watch(w.fd, wd);
                        w.rooms.erase(wd);
                        wd = -1;
                    }
                }
            } else if (auto it = w.rooms.find(e->wd); it != w.rooms.end()) {
                i = it->second;
                if (e->mask & IN_IGNORED) {
                    w.files[static_cast<size_t>(i)] = -1;
                    w.rooms.erase(it);
                }
            }
            if (i >= 0 && static_cast<size_t>(i) < known.watched.size())
                known.watched[static_cast<size_t>(i)] = 0;
            return true;
        });
    }

    bool ensure_folder(const std::string& folder)
    {
        if (pl::FileType(folder) == 2)
            return true;
        if (pl::CreateDir(folder, true))
            return true;
        std::fprintf(stderr, "quorvin: cannot create the room-state folder %s\n", folder.c_str());
        return false;
    }
} // namespace

std::string room_state_name(int32_t x, int32_t y) { return "x" + vtext::to_text(x) + "y" + vtext::to_text(y) + ".txt"; }

void KnownZero::forget(int32_t x, int32_t y)
{
    // The file is written anew beside its name: the folder's listing goes stale with it.
    folder = Stamp {};
    if (x >= 0 && x <= kResetMaxX && y >= 0 && y <= kResetMaxY && !rooms.empty())
        rooms[room_index(x, y)] = Stamp {};
    if (x >= 0 && x <= kResetMaxX && y >= 0 && y <= kResetMaxY && !watched.empty())
        watched[room_index(x, y)] = 0;
}

void set_clock(Clock clock) { clock_now = clock ? clock : system_now_ns; }

namespace {
    // The folder open, its listing in `known` brought up to date and the notices that came since
    // the last look taken in: the first half of a reset and of a look for the files known to hold
    // zeros. -1 (and all that was known forgotten) when the folder cannot be opened or listed.
    int open_known(const std::string& folder, KnownZero& known, int64_t now_ns, std::string& at)
    {
        const std::string path = pl::ResolvePath(folder);
        at = path.empty() ? "." : path;
        int dfd = ::open(at.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        struct stat dst { };
        Stamp listed;
        const bool open = dfd >= 0 && ::fstat(dfd, &dst) == 0;
        if (open)
            fill(dst, now_ns, listed);
        const bool names_hold = listed.valid && known.folder == listed && known.names.size() == kResetRooms;
        if (!open || (!names_hold && !list_names(dfd, known.names))) {
            if (dfd >= 0)
                ::close(dfd);
            known.forget_all();
            return -1;
        }
        // The stamp was taken before the listing, so a change made meanwhile is seen next time.
        known.folder = listed;

        // Notices first, then the files: a change made after the notices were read sends one.
        known.watched.resize(kResetRooms, 0);
        known.rooms.resize(kResetRooms);
        const bool same_folder = known.watch && known.watch->dev == dst.st_dev && known.watch->ino == dst.st_ino;
        if (!same_folder || !take_notices(*known.watch, known)) {
            known.watched.assign(kResetRooms, 0);
            known.watch = start_watch(at, dst);
        }
        return dfd;
    }

    // Whether the file of room `i`, found holding zeros earlier, holds them still, told without
    // reading it: its stamp is trusted and no notice named it since, or it looks as it did then.
    // A file found holding zeros earlier is watched before its stamp is compared, so that a match
    // means no write until the watch took over. (A file with a second name is always compared:
    // notices about that name could go to another room's watch.)
    bool still_zero(int dfd, const std::string& at, KnownZero& known, int i, int64_t now_ns)
    {
        const size_t k = static_cast<size_t>(i);
        const Stamp& was = known.rooms[k];
        const std::string& name = known.names[k];
        uint8_t& seen = known.watched[k];
        if (!was.valid || name.empty())
            return false;
        if (seen)
            return true;
        bool watching = false;
        if (was.links == 1 && known.watch)
            watching = known.watch->files[k] >= 0 || watch_file(*known.watch, at, name, i);
        Stamp now;
        if (stamp_of(dfd, name, now_ns, now) && now.valid && was == now) {
            seen = watching;
            return true;
        }
        return false;
    }
} // namespace

std::vector<uint8_t> known_zeros(const std::string& folder, KnownZero& known)
{
    std::vector<uint8_t> zero(kResetRooms, 0);
    const int64_t now_ns = clock_now();
    std::string at;
    const int dfd = open_known(folder, known, now_ns, at);
    if (dfd < 0)
        return zero;
    for (int i = 0; i < kResetRooms; ++i)
        zero[static_cast<size_t>(i)] = still_zero(dfd, at, known, i, now_ns);
    ::close(dfd);
    return zero;
}

ResetFigures zero_folder(const std::string& folder, KnownZero& known, const std::vector<uint8_t>* keep)
{
    ResetFigures fig;
    if (!ensure_folder(folder)) {
        known.forget_all();
        fig.failed = kResetRooms;
        return fig;
    }
    const int64_t now_ns = clock_now();
    std::string at;
    const int dfd = open_known(folder, known, now_ns, at);
    if (dfd < 0) {
        std::fprintf(stderr, "quorvin: cannot open the room-state folder %s\n", folder.c_str());
        fig.failed = kResetRooms;
        return fig;
    }

    const pl::WriteBatch batch;
    for (int i = 0; i < kResetRooms; ++i) {
        if (keep && static_cast<size_t>(i) < keep->size() && (*keep)[static_cast<size_t>(i)])
            continue;
        Stamp& k = known.rooms[static_cast<size_t>(i)];
        std::string& found = known.names[static_cast<size_t>(i)];
        const bool exists = !found.empty();
        const std::string& name = exists ? found : room_names()[static_cast<size_t>(i)];
        uint8_t& seen = known.watched[static_cast<size_t>(i)];
        if (exists) {
            if (still_zero(dfd, at, known, i, now_ns))
                continue;
            ++fig.checked;
            // Watched before it is read: once found holding zeros, no write to it goes unseen.
            const bool watching = known.watch
                && (known.watch->files[static_cast<size_t>(i)] >= 0 || watch_file(*known.watch, at, name, i));
            if (holds_zeros(dfd, name, now_ns, k)) {
                seen = watching && k.valid && k.links == 1;
                continue;
            }
        }
        seen = 0;
        k = Stamp {};
        ++fig.written;
        if (!write_zeros(at, name)) {
            ++fig.failed;
            // (std::strerror is not safe on the resets' threads; the category's message is.)
            const std::string why = std::generic_category().message(errno);
            std::fprintf(stderr, "quorvin: cannot reset the room-state file %s: %s\n",
                pl::ShownPath(folder + "/" + name).c_str(), why.c_str());
            continue;
        }
        stamp_of(dfd, name, now_ns, k);
        if (!exists) {
            // A file made here changes the folder: its listing holds this name from now on.
            found = name;
            known.folder = Stamp {};
        }
    }
    ::close(dfd);
    return fig;
}

bool room_files(const std::string& folder, std::vector<std::string>& names)
{
    const std::string path = pl::ResolvePath(folder);
    const int dfd = ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0)
        return false;
    const bool ok = list_names(dfd, names);
    ::close(dfd);
    return ok;
}

} // namespace roomstate
