// Files and folders for the game's data: room files, room-state files, saves, the screen capture.
// Data paths come with backslashes (made on a case-blind system), so every path goes through
// one lookup that turns '\' into '/' and, where no entry matches exactly, matches each folder and
// file name without regard to letter case.
#include "platform/core.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace pl {

namespace fs = std::filesystem;

namespace {

    std::string slashes(const std::string& path)
    {
        std::string p = path;
        for (char& c : p)
            if (c == '\\')
                c = '/';
        return p;
    }

    bool exists(const std::string& path)
    {
        struct stat st;
        return ::stat(path.c_str(), &st) == 0;
    }

    bool sameLetters(const char* a, const char* b)
    {
        for (; *a && *b; ++a, ++b) {
            unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
            if (x >= 'A' && x <= 'Z')
                x = static_cast<unsigned char>(x - 'A' + 'a');
            if (y >= 'A' && y <= 'Z')
                y = static_cast<unsigned char>(y - 'A' + 'a');
            if (x != y)
                return false;
        }
        return *a == *b;
    }

    // The entry of `folder` named `name` up to letter case; the first in name order when several
    // match, so the choice does not depend on the order the folder lists them in.
    std::string findBlind(const std::string& folder, const std::string& name)
    {
        DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
        if (!d)
            return {};
        std::string best;
        while (dirent* e = ::readdir(d)) {
            if (sameLetters(e->d_name, name.c_str()) && (best.empty() || best > e->d_name))
                best = e->d_name;
        }
        ::closedir(d);
        return best;
    }

    struct OpenFile {
        FILE* f = nullptr;
        bool writing = false;
        bool failed = false;
        std::string temp, target; // a written stream fills `temp`; closing renames it over `target`
        bool keepMode = false; // the permissions of the file it replaces
        mode_t mode = 0;
    };

    std::map<Stream, OpenFile>& streams()
    {
        static std::map<Stream, OpenFile> s;
        return s;
    }
    Stream nextStream = 1;

    OpenFile* stream(Stream s)
    {
        auto it = streams().find(s);
        return it == streams().end() ? nullptr : &it->second;
    }

    // ---- replacing writes
    //
    // Every file either program writes is written whole into a temporary file beside it, named
    // ".<name>.~<pid>.<6 letters>", and renamed over it once complete: a program killed during a
    // write leaves the old file whole, plus its temporary. The next write into that folder removes
    // the temporaries that nobody writes any more.
    //
    // A writer holds a lock on its temporary (flock) from the moment it is made until it is gone,
    // so another program (the game and the editor on one working folder) can tell a temporary in
    // flight from a leftover whatever it knows of the writer's process: a leftover is one that
    // nobody holds locked and that was last written a few seconds ago or more (the instant between
    // a temporary's making and its locking is covered by that), or one this program abandoned.
    //
    // Whole-file replacements (WriteFileAtomic, WriteFileAtomicExact, CopyFile) may run on several
    // threads at once, each into its own folder (the room-state resets do); streams belong to the
    // thread that runs the program.

    bool abandonWrites = false; // test control: every write stops as if killed after its temporary
    std::mutex batchLock; // guards the four below
    int batchDepth = 0;
    std::set<std::string> cleanedInBatch;
    std::set<std::string> abandoned; // temporaries this program left behind on purpose (tests)
    std::map<std::string, int> lockedFolders; // new folders being filled: their locked descriptors
    thread_local WriteBatch* threadBatch = nullptr; // the innermost batch of this thread
    // Old files held open by all batches together, kept well below the limit of open files.
    std::atomic<int> heldFiles { 0 };
    constexpr int kMostHeld = 256;
    // A temporary last written this long ago, and locked by nobody, is nobody's any more.
    constexpr time_t kSettleSeconds = 5;

    thread_local int lastError = 0;
    std::atomic<long long> diskRoom { -1 }; // test control: bytes the disk still takes, -1 any

    std::mutex syncsLock; // guards the two below
    bool recordSyncs = false;
    std::vector<std::string> syncsSeen;

    // Keeps errno's value as the reason of a failed write, and says false.
    bool failed(int error)
    {
        lastError = error ? error : EIO;
        errno = lastError;
        return false;
    }

    // Room on the disk for `n` more bytes (only ever short under test).
    bool takeRoom(size_t n)
    {
        long long room = diskRoom.load();
        while (room >= 0) {
            if (static_cast<long long>(n) > room)
                return false;
            if (diskRoom.compare_exchange_weak(room, room - static_cast<long long>(n)))
                return true;
        }
        return true;
    }

    void noteSync(const char* what, const std::string& path)
    {
        const std::lock_guard<std::mutex> hold(syncsLock);
        if (recordSyncs)
            syncsSeen.push_back(std::string(what) + " " + path);
    }

    int mostHeld()
    {
        struct rlimit r;
        if (::getrlimit(RLIMIT_NOFILE, &r) != 0 || r.rlim_cur == RLIM_INFINITY)
            return kMostHeld;
        return static_cast<int>(std::min<rlim_t>(kMostHeld, r.rlim_cur / 4));
    }

    // Lets this thread's batch, if any, keep the old file at `path` just before its name goes,
    // so that its blocks are freed when the batch ends.
    void holdOld(const std::string& path)
    {
        if (!threadBatch)
            return;
        // O_PATH: nothing of the file is opened (no device, no pipe), only the file kept.
        const int fd = ::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0 && !threadBatch->hold(fd))
            ::close(fd);
    }

    void splitPath(const std::string& target, std::string& folder, std::string& name)
    {
        size_t cut = target.rfind('/');
        folder = cut == std::string::npos ? std::string() : target.substr(0, cut + 1);
        name = cut == std::string::npos ? target : target.substr(cut + 1);
    }

    // The folder a path lies in, as a path of its own ("." for the working folder).
    std::string folderOf(const std::string& path)
    {
        std::string folder, name;
        splitPath(path, folder, name);
        if (folder.size() > 1)
            folder.pop_back();
        return folder.empty() ? "." : folder;
    }

    // Whether the name is one of a temporary (".<name>.~<pid>.<6 letters>").
    bool temporaryName(const char* entry)
    {
        const std::string n = entry;
        if (n.size() < 2 || n[0] != '.')
            return false;
        size_t mark = n.rfind(".~");
        if (mark == std::string::npos || mark < 2)
            return false;
        size_t dot = n.find('.', mark + 2);
        if (dot == std::string::npos || dot == mark + 2 || n.size() - dot - 1 != 6)
            return false;
        for (size_t i = mark + 2; i < dot; ++i)
            if (n[i] < '0' || n[i] > '9' || i - mark > 11)
                return false;
        return true;
    }

    // Removes the files of a folder (not going into folders inside it), then the folder.
    bool removeFolder(const std::string& path)
    {
        DIR* d = ::opendir(path.c_str());
        if (!d)
            return false;
        std::vector<std::string> names;
        while (dirent* e = ::readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names.push_back(e->d_name);
        ::closedir(d);
        for (const std::string& n : names)
            ::unlink((path + "/" + n).c_str());
        return ::rmdir(path.c_str()) == 0;
    }

    // Whether the program named in a temporary's name no longer runs, as far as this program can
    // see (a program in another process-id space shows as gone: its temporaries are told by
    // their locks).
    bool writerGone(const std::string& path)
    {
        const size_t mark = path.rfind(".~");
        const long pid = std::atol(path.c_str() + mark + 2);
        return pid > 0 && pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
    }

    // Removes the leftover at `path` unless someone still writes it. A temporary folder (a new
    // saved game being filled) is told the same way.
    void removeIfLeft(const std::string& path)
    {
        bool mine;
        {
            const std::lock_guard<std::mutex> hold(batchLock);
            mine = abandoned.count(path) > 0;
        }
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return;
        struct stat st;
        const time_t now = ::time(nullptr);
        if (::fstat(fd, &st) == 0 && (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && (mine || st.st_mtime + kSettleSeconds <= now || writerGone(path))) {
            // Removed while locked: a writer that makes a temporary of this name now fails to
            // lock it only after it is gone.
            if (S_ISDIR(st.st_mode))
                removeFolder(path);
            else
                ::unlink(path.c_str());
            const std::lock_guard<std::mutex> hold(batchLock);
            abandoned.erase(path);
        }
        ::close(fd);
    }

    void removeLeftovers(const std::string& folder)
    {
        {
            const std::lock_guard<std::mutex> hold(batchLock);
            if (batchDepth > 0 && !cleanedInBatch.insert(folder).second)
                return;
        }
        DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
        if (!d)
            return;
        std::vector<std::string> found;
        while (dirent* e = ::readdir(d))
            if (temporaryName(e->d_name))
                found.push_back(folder + e->d_name);
        ::closedir(d);
        for (const std::string& path : found)
            removeIfLeft(path);
    }

    // A fresh name for a temporary beside `target`: ".<name>.~<pid>.<6 letters>".
    std::string temporaryBeside(const std::string& target)
    {
        static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        thread_local uint64_t seed
            = static_cast<uint64_t>(::getpid()) * 0x9E3779B97F4A7C15ull ^ reinterpret_cast<uintptr_t>(&seed);
        std::string folder, name;
        splitPath(target, folder, name);
        timespec t {};
        ::clock_gettime(CLOCK_MONOTONIC, &t);
        seed = (seed ^ static_cast<uint64_t>(t.tv_nsec)) * 6364136223846793005ull + 1442695040888963407ull;
        std::string temp = folder + "." + name + ".~" + std::to_string(::getpid()) + ".";
        for (int i = 0; i < 6; ++i)
            temp.push_back(letters[(seed >> (10 + 6 * i)) % 62]);
        return temp;
    }

    // A fresh temporary beside `target` (a resolved path), open and locked; -1 when it cannot be
    // made. Created with the usual permissions of a new file (the umask applies).
    int makeTemporary(const std::string& target, std::string& temp)
    {
        std::string folder, name;
        splitPath(target, folder, name);
        removeLeftovers(folder);
        bool retried = false;
        // Made without a name, locked, and only then named: no other program ever sees it
        // unlocked while it is written. (Where the file system cannot, it is made under its name
        // and locked at once.)
        int unnamed = ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (unnamed < 0 && (errno == EMFILE || errno == ENFILE) && threadBatch) {
            threadBatch->releaseNow();
            retried = true;
            unnamed = ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        }
        if (unnamed >= 0) {
            ::flock(unnamed, LOCK_EX);
            const std::string self = "/proc/self/fd/" + std::to_string(unnamed);
            for (int attempt = 0; attempt < 100; ++attempt) {
                temp = temporaryBeside(target);
                if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0)
                    return unnamed;
                if (errno != EEXIST)
                    break;
            }
            const int error = errno;
            ::close(unnamed);
            if (error != ENOENT && error != EPERM && error != EXDEV && error != ENOTSUP) {
                errno = error;
                return -1;
            }
        }
        for (int attempt = 0; attempt < 100; ++attempt) {
            temp = temporaryBeside(target);
            int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0 && (errno == EMFILE || errno == ENFILE) && threadBatch && !retried) {
                // Out of open files: the old files this batch keeps go now, and the write goes on.
                threadBatch->releaseNow();
                retried = true;
                continue;
            }
            if (fd >= 0) {
                ::flock(fd, LOCK_EX);
                return fd;
            }
            if (errno != EEXIST)
                return -1;
        }
        return -1;
    }

    bool syncFolder(const std::string& folder)
    {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return failed(errno);
        const bool ok = ::fsync(fd) == 0;
        const int error = errno;
        ::close(fd);
        if (!ok)
            return failed(error);
        noteSync("folder", folder);
        return true;
    }

    // Puts a filled temporary in place of its target. With `ok` false (or when the rename fails)
    // the temporary goes and the target stays as it was; `error` says why it was not.
    bool commitTemporary(const std::string& temp, const std::string& target, bool ok, int error)
    {
        if (abandonWrites) {
            const std::lock_guard<std::mutex> hold(batchLock);
            abandoned.insert(temp);
            return failed(EIO);
        }
        if (ok)
            holdOld(target);
        if (ok && std::rename(temp.c_str(), target.c_str()) != 0) {
            ok = false;
            error = errno;
        }
        if (!ok) {
            ::unlink(temp.c_str());
            return failed(error);
        }
        return true;
    }

    bool writeAll(int fd, const char* data, size_t size)
    {
        if (!takeRoom(size))
            return failed(ENOSPC);
        size_t done = 0;
        while (done < size) {
            ssize_t n = ::write(fd, data + done, size - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return failed(n < 0 ? errno : ENOSPC);
            done += static_cast<size_t>(n);
        }
        return true;
    }

    // What is kept of a file that is replaced.
    struct Kept {
        bool mode = false; // a file stood there: the new one gets its permissions
        mode_t bits = 0;
    };

    // A file, a link (replaced itself, never what it points to) or nothing yet: a device or any
    // other special file in the place of a data file is not written. Nor is a file that its
    // permissions keep from writing: no write bit at all (which holds for a program run by the
    // superuser too), or none that this user has.
    bool replaceable(const std::string& target, Kept& kept)
    {
        struct stat st;
        if (::lstat(target.c_str(), &st) != 0)
            return errno == ENOENT || failed(errno);
        if (S_ISLNK(st.st_mode))
            return true;
        if (!S_ISREG(st.st_mode))
            return failed(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
        if ((st.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0)
            return failed(EACCES);
        kept.mode = true;
        kept.bits = st.st_mode & 07777;
        return true;
    }

    // The permissions and, when asked, the disk for a filled temporary.
    bool finishTemporary(int fd, const Kept& kept, Sync sync, const std::string& target)
    {
        if (kept.mode && ::fchmod(fd, kept.bits) != 0)
            return failed(errno);
        if (sync == Sync::Disk) {
            if (::fsync(fd) != 0)
                return failed(errno);
            noteSync("file", target);
        }
        return true;
    }

    // The one way a file is replaced: `fill` writes the contents into the temporary's descriptor.
    // `target` is a path as ResolvePath gives it.
    template <typename Fill> bool replaceFile(const std::string& target, Sync sync, Fill fill)
    {
        Kept kept;
        if (!replaceable(target, kept))
            return false;
        std::string temp;
        int fd = makeTemporary(target, temp);
        if (fd < 0)
            return failed(errno);
        const bool ok = fill(fd) && finishTemporary(fd, kept, sync, target);
        // Renamed while still open and locked, so that no other program takes it for a leftover.
        const bool done = commitTemporary(temp, target, ok, ok ? 0 : lastError);
        ::close(fd);
        if (!done)
            return false;
        // The new name itself reaches the disk with its folder.
        return sync != Sync::Disk || syncFolder(folderOf(target));
    }

} // namespace

std::string ResolvePath(const std::string& path)
{
    std::string p = slashes(path);
    if (p.empty() || exists(p))
        return p;
    // Walk the components; the first that cannot be found even up to case ends the matching,
    // and the rest is kept as given (a file about to be created in a folder that exists).
    std::string out;
    size_t pos = 0;
    if (p[0] == '/') {
        out = "/";
        pos = 1;
    }
    bool matching = true;
    while (pos <= p.size()) {
        size_t end = p.find('/', pos);
        if (end == std::string::npos)
            end = p.size();
        std::string part = p.substr(pos, end - pos);
        pos = end + 1;
        if (part.empty())
            continue;
        std::string folder = out;
        std::string candidate = out.empty() || out.back() == '/' ? out + part : out + "/" + part;
        if (matching && part != "." && part != ".." && !exists(candidate)) {
            std::string found = findBlind(folder.empty() ? "." : folder, part);
            if (found.empty())
                matching = false;
            else
                candidate = out.empty() || out.back() == '/' ? out + found : out + "/" + found;
        }
        out = candidate;
    }
    if (!p.empty() && p.back() == '/' && (out.empty() || out.back() != '/'))
        out += '/';
    return out;
}

int FileType(const std::string& path)
{
    if (path.empty())
        return 0;
    struct stat st;
    if (::stat(ResolvePath(path).c_str(), &st) != 0)
        return 0;
    if (S_ISDIR(st.st_mode))
        return 2;
    return S_ISREG(st.st_mode) ? 1 : 0;
}

bool NameTaken(const std::string& path)
{
    struct stat st;
    return !path.empty() && ::lstat(ResolvePath(path).c_str(), &st) == 0;
}

Stream ReadFile(const std::string& path)
{
    if (FileType(path) != 1)
        return 0;
    FILE* f = std::fopen(ResolvePath(path).c_str(), "rb");
    if (!f)
        return 0;
    Stream s = nextStream++;
    streams()[s] = OpenFile { f, false, false, {}, {}, false, 0 };
    return s;
}

Stream WriteFile(const std::string& path)
{
    if (path.empty() || FileType(path) == 2)
        return 0;
    const std::string target = ResolvePath(path);
    std::string temp;
    Kept kept;
    int fd = replaceable(target, kept) ? makeTemporary(target, temp) : -1;
    if (fd < 0) {
        failed(errno);
        return 0;
    }
    FILE* f = ::fdopen(fd, "wb");
    if (!f) {
        failed(errno);
        ::close(fd);
        ::unlink(temp.c_str());
        return 0;
    }
    Stream s = nextStream++;
    streams()[s] = OpenFile { f, true, false, temp, target, kept.mode, kept.bits };
    return s;
}

std::string ReadLine(Stream s)
{
    OpenFile* o = stream(s);
    if (!o || o->writing)
        return {};
    std::string line;
    int c;
    while ((c = std::getc(o->f)) != EOF) {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            break;
        }
        line.push_back(static_cast<char>(c));
    }
    return line;
}

bool Eof(Stream s)
{
    OpenFile* o = stream(s);
    if (!o || o->writing)
        return true;
    int c = std::getc(o->f);
    if (c == EOF)
        return true;
    std::ungetc(c, o->f);
    return false;
}

size_t ReadBytes(Stream s, char* buffer, size_t size)
{
    OpenFile* o = stream(s);
    if (!o || o->writing || size == 0)
        return 0;
    return std::fread(buffer, 1, size, o->f);
}

bool WriteLine(Stream s, const std::string& line)
{
    OpenFile* o = stream(s);
    if (!o || !o->writing)
        return false;
    bool ok = takeRoom(line.size() + 2);
    if (!ok)
        failed(ENOSPC);
    ok = ok && std::fwrite(line.data(), 1, line.size(), o->f) == line.size() && std::fwrite("\r\n", 1, 2, o->f) == 2;
    if (!ok) {
        if (lastError == 0)
            failed(errno);
        o->failed = true;
    }
    return ok;
}

namespace {
    // Ends a stream; a written one replaces its target now, unless a write failed.
    bool finish(OpenFile& o)
    {
        bool ok = !o.failed;
        int error = ok ? 0 : lastError;
        if (o.writing && ok && std::fflush(o.f) != 0) {
            ok = false;
            error = errno;
        }
        if (o.writing && ok) {
            const Kept kept { o.keepMode, o.mode };
            ok = finishTemporary(::fileno(o.f), kept, Sync::None, o.target);
            error = ok ? 0 : lastError;
        }
        if (o.writing)
            ok = commitTemporary(o.temp, o.target, ok, error); // still open and locked
        if (std::fclose(o.f) != 0 && ok && !o.writing)
            ok = false;
        return ok;
    }
} // namespace

bool CloseFile(Stream s)
{
    OpenFile* o = stream(s);
    if (!o)
        return false;
    bool ok = finish(*o);
    streams().erase(s);
    return ok;
}

bool CopyFile(const std::string& from, const std::string& to)
{
    if (FileType(from) != 1 || to.empty())
        return failed(ENOENT);
    if (FileType(to) == 2)
        return failed(EISDIR);
    int in = ::open(ResolvePath(from).c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0 && (errno == EMFILE || errno == ENFILE) && threadBatch) {
        threadBatch->releaseNow();
        in = ::open(ResolvePath(from).c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (in < 0)
        return failed(errno);
    bool ok = replaceFile(ResolvePath(to), Sync::None, [in](int out) {
        char buf[65536];
        for (;;) {
            ssize_t n = ::read(in, buf, sizeof buf);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return failed(errno);
            if (n == 0)
                return true;
            if (!writeAll(out, buf, static_cast<size_t>(n)))
                return false;
        }
    });
    ::close(in);
    return ok;
}

bool DeleteFile(const std::string& path)
{
    if (FileType(path) != 1)
        return false;
    const std::string target = ResolvePath(path);
    holdOld(target);
    return ::unlink(target.c_str()) == 0;
}

bool CreateDir(const std::string& path, bool recurse)
{
    if (path.empty())
        return false;
    if (FileType(path) == 2)
        return true;
    std::error_code ec;
    std::string p = ResolvePath(path);
    if (recurse)
        fs::create_directories(p, ec);
    else
        fs::create_directory(p, ec);
    return FileType(path) == 2;
}

bool WriteFileAtomic(const std::string& path, const std::string& contents, Sync sync)
{
    if (path.empty())
        return failed(ENOENT);
    if (FileType(path) == 2)
        return failed(EISDIR);
    return WriteFileAtomicExact(ResolvePath(path), contents, sync);
}

bool WriteFileAtomicExact(const std::string& path, const std::string& contents, Sync sync)
{
    return replaceFile(path, sync, [&](int fd) { return writeAll(fd, contents.data(), contents.size()); });
}

int FileError() { return lastError; }

std::string FileErrorText(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return "the file is read-only";
    case EROFS:
        return "the disk is read-only";
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return "the disk is full";
    case EMFILE:
    case ENFILE:
        return "too many files are open";
    case ENOENT:
    case ENOTDIR:
        return "its folder is missing";
    case EISDIR:
        return "a folder stands in its place";
    default:
        return "it cannot be written";
    }
}

bool SyncFolder(const std::string& path)
{
    const std::string folder = ResolvePath(path);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return failed(errno);
    // Every file of the folder at once: one wait for the disk rather than one for each file.
    const bool ok = ::syncfs(fd) == 0 && ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    if (!ok)
        return failed(error);
    noteSync("files", folder);
    noteSync("folder", folder);
    return true;
}

std::string MakeFolderBeside(const std::string& target)
{
    if (target.empty()) {
        failed(ENOENT);
        return {};
    }
    const std::string at = ResolvePath(target);
    std::string folder, name;
    splitPath(at, folder, name);
    removeLeftovers(folder);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string fresh = temporaryBeside(at);
        if (::mkdir(fresh.c_str(), 0777) != 0) {
            if (errno == EEXIST)
                continue;
            failed(errno);
            return {};
        }
        // Locked while it is filled, so that no other program takes it for a leftover.
        const int fd = ::open(fresh.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            ::flock(fd, LOCK_EX);
            const std::lock_guard<std::mutex> hold(batchLock);
            lockedFolders[fresh] = fd;
        }
        return fresh;
    }
    failed(EEXIST);
    return {};
}

namespace {
    void unlockFolder(const std::string& fresh)
    {
        const std::lock_guard<std::mutex> hold(batchLock);
        if (auto it = lockedFolders.find(fresh); it != lockedFolders.end()) {
            ::close(it->second);
            lockedFolders.erase(it);
        }
    }
} // namespace

bool SwapFolders(const std::string& fresh, const std::string& target)
{
    if (FileType(fresh) != 2 || target.empty())
        return failed(ENOENT);
    if (abandonWrites)
        return failed(EIO);
    const std::string at = ResolvePath(target);
    struct stat st;
    const bool had = ::lstat(at.c_str(), &st) == 0;
    if (had && !S_ISDIR(st.st_mode))
        return failed(ENOTDIR);
    if (!SyncFolder(fresh))
        return false;
    if (had) {
        if (::renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, at.c_str(), RENAME_EXCHANGE) != 0)
            return failed(errno);
    } else if (::rename(fresh.c_str(), at.c_str()) != 0) {
        return failed(errno);
    }
    unlockFolder(fresh);
    return syncFolder(folderOf(at));
}

bool RemoveFolder(const std::string& path)
{
    unlockFolder(path);
    if (FileType(path) != 2)
        return failed(ENOENT);
    return removeFolder(ResolvePath(path)) || failed(errno);
}

WriteBatch::WriteBatch()
    : outer_(threadBatch)
    , most_(mostHeld())
{
    {
        const std::lock_guard<std::mutex> hold(batchLock);
        ++batchDepth;
    }
    threadBatch = this;
}

WriteBatch::~WriteBatch()
{
    threadBatch = outer_;
    {
        const std::lock_guard<std::mutex> hold(batchLock);
        if (--batchDepth == 0)
            cleanedInBatch.clear();
    }
    if (held_.empty())
        return;
    const std::vector<int> fds = std::move(held_);
    auto release = [fds] {
        for (int fd : fds)
            ::close(fd);
        heldFiles -= static_cast<int>(fds.size());
    };
    try {
        std::thread(release).detach();
    } catch (const std::system_error&) {
        release(); // no thread to be had: freed here
    }
}

bool WriteBatch::hold(int fd)
{
    if (heldFiles.fetch_add(1) >= most_) {
        --heldFiles;
        return false;
    }
    held_.push_back(fd);
    return true;
}

void WriteBatch::releaseNow()
{
    for (int fd : held_)
        ::close(fd);
    heldFiles -= static_cast<int>(held_.size());
    held_.clear();
}

namespace test {
    void AbandonWrites(bool on) { abandonWrites = on; }
    void DiskRoom(long long bytes) { diskRoom = bytes < 0 ? -1 : bytes; }
    void RecordSyncs(bool on)
    {
        const std::lock_guard<std::mutex> hold(syncsLock);
        recordSyncs = on;
        syncsSeen.clear();
    }
    std::vector<std::string> Syncs()
    {
        const std::lock_guard<std::mutex> hold(syncsLock);
        return std::exchange(syncsSeen, {});
    }
} // namespace test

std::string CurrentDir()
{
    std::error_code ec;
    std::string d = fs::current_path(ec).string();
    return slashes(d);
}

bool ChangeDir(const std::string& path)
{
    if (FileType(path) != 2)
        return false;
    return ::chdir(ResolvePath(path).c_str()) == 0;
}

} // namespace pl

namespace pl::core {
// A fresh layer closes every stream the old one left open.
void resetFiles()
{
    for (auto& [s, o] : streams())
        finish(o);
    streams().clear();
    nextStream = 1;
    abandonWrites = false;
    diskRoom = -1;
    test::RecordSyncs(false);
}
} // namespace pl::core
