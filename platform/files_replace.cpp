// The replacing writes: a temporary beside the target, filled, renamed over it; and the removal
// of the temporaries that programs no longer running left behind.
#include "platform/files_internal.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace pl {

namespace files {
    // The code of this thread's last failure, set by failed() and read by FileError(); each thread
    // sees only its own.
    thread_local int lastError = 0;
    // Guards `abandoned` and the batch counters taken with it (batchDepth, cleanedInBatch).
    std::mutex batchLock;
    // Temporaries given up while abandonWrites was set; removeIfLeft removes these whatever their
    // age, then drops them from the set.
    std::set<std::string> abandoned;

    // A temporary last written this long ago, and locked by nobody, is nobody's any more.
    constexpr time_t kSettleSeconds = 5;

    // Records a failure and returns false, so callers can write `return failed(e)`. A zero code
    // becomes EIO, so a failure never reads as no error in FileError; errno is set too.
    bool failed(int error)
    {
        lastError = error ? error : EIO;
        errno = lastError;
        return false;
    }

    // Whether the name is one of a temporary (".<name>.~<pid>.<6 letters>").
    bool temporaryName(const char* entry)
    {
        // Example: ".save.dat.~1234.aB3xYz" passes: ".~" is found last at 9, the next '.' at 15,
        // four digits lie between and six characters follow. With rfind, a target name that itself
        // holds ".~" still parses from its last one.
        const std::string n = entry;
        if (n.size() < 2 || n[0] != '.')
            return false;
        size_t mark = n.rfind(".~");
        if (mark == std::string::npos || mark < 2)
            return false;
        size_t dot = n.find('.', mark + 2);
        // The part after the final dot must be exactly six characters; which characters they are
        // is not checked.
        if (dot == std::string::npos || dot == mark + 2 || n.size() - dot - 1 != 6)
            return false;
        // Only digits may sit between ".~" and the dot, at most ten of them: i - mark is 11 at the
        // tenth digit and 12 at an eleventh.
        for (size_t i = mark + 2; i < dot; ++i)
            if (n[i] < '0' || n[i] > '9' || i - mark > 11)
                return false;
        return true;
    }

    // Whether the program named in a temporary's name no longer runs, as far as this program can
    // see (a program in another process-id space shows as gone: its temporaries are told by
    // their locks).
    bool writerGone(const std::string& path)
    {
        // Only called on names temporaryName accepted, so ".~" is present and followed by the
        // decimal id.
        const size_t mark = path.rfind(".~");
        const long pid = std::atol(path.c_str() + mark + 2);
        // kill with signal 0 only asks whether the process exists: ESRCH means it does not, while
        // EPERM (it exists under another user) counts as running. This process's own id is never
        // gone.
        return pid > 0 && pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
    }

    // Removes the leftover at `path` unless someone still writes it. A temporary folder (a new
    // saved game being filled) is told the same way.
    void removeIfLeft(const std::string& path)
    {
        // Temporaries this process abandoned are removed even when fresh.
        bool mine;
        {
            const std::lock_guard<std::mutex> hold(batchLock);
            mine = abandoned.count(path) > 0;
        }
        // O_NOFOLLOW makes a link fail to open, so a link is never removed; O_NONBLOCK keeps a
        // pipe or device under such a name from blocking the open.
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return;
        struct stat st;
        const time_t now = ::time(nullptr);
        // The non-blocking lock fails while any writer holds its lock, including another open of
        // this same process, since flock locks belong to each open; such a file stays. Otherwise
        // it must be abandoned here, unchanged for kSettleSeconds, or its writer gone. Example:
        // mtime 100, now 104, writer alive: 105 > 104, so it stays.
        if (::fstat(fd, &st) == 0 && (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && (mine || st.st_mtime + kSettleSeconds <= now || writerGone(path))) {
            // Removed while locked: a writer that makes a temporary of this name now fails to
            // lock it only after it is gone.
            if (S_ISDIR(st.st_mode))
                removeFolder(path);
            else
                ::unlink(path.c_str());
            // Erased only once removed, so an abandoned temporary still locked stays listed for a
            // later pass.
            const std::lock_guard<std::mutex> hold(batchLock);
            abandoned.erase(path);
        }
        ::close(fd);
    }

    // Scans a folder for temporaries and tries each with removeIfLeft; inside a batch each folder
    // is scanned once until the outermost batch ends.
    void removeLeftovers(const std::string& folder)
    {
        {
            const std::lock_guard<std::mutex> hold(batchLock);
            if (batchDepth > 0 && !cleanedInBatch.insert(folder).second)
                return;
        }
        // An empty folder means the current directory; found names are joined onto `folder` as it
        // stands.
        DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
        if (!d)
            return;
        // Names are gathered first and removed only after closedir, so the listing is not read
        // while entries are unlinked.
        std::vector<std::string> found;
        while (dirent* e = ::readdir(d))
            if (temporaryName(e->d_name))
                found.push_back(folder + e->d_name);
        ::closedir(d);
        for (const std::string& path : found)
            removeIfLeft(path);
    }

    // Builds a candidate name beside the target in the form temporaryName accepts: with folder
    // "saves/" and name "a.dat" it gives something like "saves/.a.dat.~4242.Xy9Qk0".
    std::string temporaryBeside(const std::string& target)
    {
        static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        // Each thread starts from its own state, mixed from the process id and the address of its
        // own copy of the variable.
        thread_local uint64_t seed
            = static_cast<uint64_t>(::getpid()) * 0x9E3779B97F4A7C15ull ^ reinterpret_cast<uintptr_t>(&seed);
        std::string folder, name;
        splitPath(target, folder, name);
        timespec t {};
        ::clock_gettime(CLOCK_MONOTONIC, &t);
        // Each call mixes in the clock's nanoseconds and steps the state, so the retries after
        // EEXIST get different letters.
        seed = (seed ^ static_cast<uint64_t>(t.tv_nsec)) * 6364136223846793005ull + 1442695040888963407ull;
        std::string temp = folder + "." + name + ".~" + std::to_string(::getpid()) + ".";
        for (int i = 0; i < 6; ++i)
            temp.push_back(letters[(seed >> (10 + 6 * i)) % 62]);
        return temp;
    }

    // Returns an open, exclusively locked write descriptor of a new temporary beside the target,
    // with its name in `temp`, or -1 with errno set.
    int makeTemporary(const std::string& target, std::string& temp)
    {
        std::string folder, name;
        splitPath(target, folder, name);
        removeLeftovers(folder);
        bool retried = false;
        // Made without a name, locked, and only then named: no other program ever sees it
        // unlocked while it is written. (Where the file system cannot, it is made under its name
        // and locked at once.)
        int unnamed = plainFileSystem ? -1 : ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        // Out of descriptors: the batch closes the old files it holds and the open is tried once
        // more; `retried` keeps the named path below from releasing again.
        if (unnamed < 0 && !plainFileSystem && (errno == EMFILE || errno == ENFILE) && threadBatch) {
            threadBatch->releaseNow();
            retried = true;
            unnamed = ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        }
        if (unnamed >= 0) {
            ::flock(unnamed, LOCK_EX);
            // Linking the descriptor's /proc entry with AT_SYMLINK_FOLLOW gives the unnamed file a
            // name; up to 100 names are tried while they clash.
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
            // These errors mean the file cannot be named this way, so the named path below is used
            // instead; any other error fails the call.
            if (error != ENOENT && error != EPERM && error != EXDEV && error != ENOTSUP) {
                errno = error;
                return -1;
            }
        }
        // Also reached when the unnamed open failed. O_EXCL turns an existing name into EEXIST,
        // which only draws a new name; after 100 clashes the call fails.
        for (int attempt = 0; attempt < 100; ++attempt) {
            temp = temporaryBeside(target);
            int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0 && (errno == EMFILE || errno == ENFILE) && threadBatch && !retried) {
                // Out of open files: the old files this batch keeps go now, and the write goes on.
                threadBatch->releaseNow();
                retried = true;
                // This uses one of the 100 attempts and draws a new name.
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

    // Renames the temporary over the target on success, otherwise removes it and records `error`;
    // returns whether the target now holds the new contents.
    bool commitTemporary(const std::string& temp, const std::string& target, bool ok, int error)
    {
        // The target is left untouched and the temporary stays on disk, listed in `abandoned`, so
        // a later removeLeftovers removes it despite its age.
        if (abandonWrites) {
            const std::lock_guard<std::mutex> hold(batchLock);
            abandoned.insert(temp);
            return failed(EIO);
        }
        if (ok) {
            // The old file goes to the thread's batch before its name goes, so its blocks are
            // freed only after the batch.
            holdOld(target);
            beforeCommit();
        }
        // rename replaces the target in one step: readers see the old file or the new one, never a
        // partly written one.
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

    // Writes all `size` bytes, continuing after short writes and EINTR; a refusal by takeRoom
    // fails with ENOSPC before anything is written.
    bool writeAll(int fd, const char* data, size_t size)
    {
        if (!takeRoom(size))
            return failed(ENOSPC);
        size_t done = 0;
        while (done < size) {
            ssize_t n = ::write(fd, data + done, size - done);
            if (n < 0 && errno == EINTR)
                continue;
            // A write of zero bytes is reported as ENOSPC.
            if (n <= 0)
                return failed(n < 0 ? errno : ENOSPC);
            done += static_cast<size_t>(n);
        }
        return true;
    }

    // Checks that the target may be replaced and notes its permission bits in `kept`; a missing
    // target passes, as a new file.
    bool replaceable(const std::string& target, Kept& kept)
    {
        struct stat st;
        if (::lstat(target.c_str(), &st) != 0)
            return errno == ENOENT || failed(errno);
        // A link passes without kept bits: the rename replaces the link itself, not the file it
        // points to.
        if (S_ISLNK(st.st_mode))
            return true;
        if (!S_ISREG(st.st_mode))
            return failed(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
        // A file with no write bit, or one this process may not write, is refused with EACCES.
        if ((st.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0)
            return failed(EACCES);
        kept.mode = true;
        kept.bits = st.st_mode & 07777;
        return true;
    }

    // Gives the temporary the old file's permission bits, else it keeps the 0666 it was made with
    // less the umask, and for Sync::Disk flushes it to disk before the rename.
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
    // Copies until end of file in 64 KiB blocks, each through writeAll, so room checks and short
    // writes are handled there.
    bool copyBytes(int in, int out)
    {
        char buf[65536];
        for (;;) {
            const ssize_t n = ::read(in, buf, sizeof buf);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return failed(errno);
            if (n == 0)
                return true;
            if (!writeAll(out, buf, static_cast<size_t>(n)))
                return false;
        }
    }

} // namespace files

using namespace files;

// Replaces `to` whole with the bytes of `from`, without syncing; `from` must be of FileType 1, and
// a `to` of type 2 fails with EISDIR.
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
    // The source stays open while replaceFile runs the copy and is closed whatever the result.
    bool ok = replaceFile(ResolvePath(to), Sync::None, [in](int out) { return copyBytes(in, out); });
    ::close(in);
    return ok;
}

// Anything not of FileType 1 returns false without recording an error. The old file goes to the
// batch first, as a replaced one does.
bool DeleteFile(const std::string& path)
{
    if (FileType(path) != 1)
        return false;
    const std::string target = ResolvePath(path);
    holdOld(target);
    beforeCommit();
    return ::unlink(target.c_str()) == 0 || failed(errno);
}

// Checks and resolves the path; WriteFileAtomicExact takes a resolved path as is.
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

// Successes do not clear it.
int FileError() { return lastError; }

// Codes without words of their own get the system's message.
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
    case ELOOP:
        return "a link stands in its place (links are not followed)";
    case EEXIST:
        return "something else stands under its name";
    case EIO:
        return "the disk reports an error";
    default:
        // The system's own words: a cause this program has none of its own for.
        return "it cannot be written (" + std::generic_category().message(error) + ")";
    }
}

} // namespace pl
