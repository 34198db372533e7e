// Zeroing a room-state folder: one listing of the folder, one status query per file, a content
// check only for files not known to hold zeros, and a write only for those that do not.
// The folder itself is found through the platform; inside it the work is done relative to the
// open folder so that 936 files cost one path lookup.
#include "game/rooms/state_folder.h"

#include "common/value_text.h"
#include "platform/platform.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <set>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace roomstate {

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

    int index(int32_t x, int32_t y) { return x * (kResetMaxY + 1) + y; }

    std::string lower(std::string s)
    {
        for (char& c : s)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return s;
    }

    // The clock that file times are taken from, read after a file's status: a file is only
    // trusted to be unchanged later when its times lie well before this moment, since a write
    // within the same tick of the file system's clock could leave the times as they were (the
    // "racy" stamp). Some file systems keep times in steps of one or two seconds.
    int64_t coarse_now_ns()
    {
        timespec t {};
        ::clock_gettime(CLOCK_REALTIME_COARSE, &t);
        return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
    }

    void fill(const struct stat& st, Stamp& out)
    {
        out.dev = st.st_dev;
        out.ino = st.st_ino;
        out.size = st.st_size;
        out.mtime_ns = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        out.ctime_ns = static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
        constexpr int64_t kCoarsestTick = 2'000'000'000;
        const int64_t settled = coarse_now_ns() - kCoarsestTick;
        out.valid = settled > out.mtime_ns && settled > out.ctime_ns;
    }

    bool stamp_of(int dfd, const std::string& name, Stamp& out)
    {
        struct stat st;
        if (::fstatat(dfd, name.c_str(), &st, 0) != 0 || !S_ISREG(st.st_mode))
            return false;
        fill(st, out);
        return true;
    }

    // Reads the file once: true with its stamp when it holds exactly the zero lines.
    bool holds_zeros(int dfd, const std::string& name, Stamp& out)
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
                fill(st, out);
        }
        ::close(fd);
        return zero;
    }

    // Replaced whole, like every file the game writes. `folder` is the folder's real path.
    bool write_zeros(const std::string& folder, const std::string& name)
    {
        return pl::WriteFileAtomicExact(folder + "/" + name, zero_text(), pl::Sync::None);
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
    if (x >= 0 && x <= kResetMaxX && y >= 0 && y <= kResetMaxY && !rooms.empty())
        rooms[index(x, y)] = Stamp {};
}

ResetFigures zero_folder(const std::string& folder, KnownZero& known)
{
    ResetFigures fig;
    if (!ensure_folder(folder)) {
        known.forget_all();
        fig.failed = kResetRooms;
        return fig;
    }
    const std::string path = pl::ResolvePath(folder);
    int dfd = ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* d = dfd >= 0 ? ::fdopendir(::dup(dfd)) : nullptr;
    if (!d) {
        if (dfd >= 0)
            ::close(dfd);
        std::fprintf(stderr, "quorvin: cannot open the room-state folder %s\n", folder.c_str());
        known.forget_all();
        fig.failed = kResetRooms;
        return fig;
    }
    // The folder's names: exact ones, and for the letter-case lookup the first in name order.
    std::set<std::string> names;
    std::map<std::string, std::string> blind;
    while (dirent* e = ::readdir(d)) {
        std::string n = e->d_name;
        auto [it, fresh] = blind.emplace(lower(n), n);
        if (!fresh && n < it->second)
            it->second = n;
        names.insert(std::move(n));
    }
    ::closedir(d);

    const pl::WriteBatch batch;
    known.rooms.resize(kResetRooms);
    for (int32_t x = 0; x <= kResetMaxX; ++x) {
        for (int32_t y = 0; y <= kResetMaxY; ++y) {
            Stamp& k = known.rooms[index(x, y)];
            std::string name = room_state_name(x, y);
            bool exists = names.count(name) > 0;
            if (!exists) {
                auto it = blind.find(lower(name));
                if (it != blind.end()) {
                    name = it->second;
                    exists = true;
                }
            }
            if (exists) {
                Stamp now;
                if (k.valid && stamp_of(dfd, name, now) && now.valid && k == now)
                    continue;
                ++fig.checked;
                if (holds_zeros(dfd, name, k))
                    continue;
            }
            k = Stamp {};
            ++fig.written;
            if (!write_zeros(path.empty() ? "." : path, name)) {
                ++fig.failed;
                std::fprintf(stderr, "quorvin: cannot reset the room-state file %s\\%s: %s\n", folder.c_str(),
                    name.c_str(), std::strerror(errno));
                continue;
            }
            stamp_of(dfd, name, k);
        }
    }
    ::close(dfd);
    return fig;
}

} // namespace roomstate
