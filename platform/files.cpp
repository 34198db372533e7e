// Files and folders for the game's data: room files, room-state files, saves, the screen capture.
// Data paths come with backslashes (made on a case-blind system), so every path goes through
// one lookup that turns '\' into '/' and, where no entry matches exactly, matches each folder and
// file name without regard to letter case.
#include "platform/core.h"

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
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <time.h>
#include <unistd.h>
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
    // the temporaries of programs that no longer run.
    //
    // Whole-file replacements (WriteFileAtomic, WriteFileAtomicExact, CopyFile) may run on several
    // threads at once, each into its own folder (the room-state resets do); streams belong to the
    // thread that runs the program.

    bool abandonWrites = false; // test control: every write stops as if killed after its temporary
    std::mutex batchLock; // guards the two below
    int batchDepth = 0;
    std::set<std::string> cleanedInBatch;
    thread_local WriteBatch* threadBatch = nullptr; // the innermost batch of this thread
    // Old files held open by all batches together, kept well below any limit of open files.
    std::atomic<int> heldFiles { 0 };
    constexpr int kMostHeld = 256;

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

    // The process id in a temporary's name, or 0 when the name is not one of ours.
    long writerOf(const char* entry)
    {
        const std::string n = entry;
        if (n.size() < 2 || n[0] != '.')
            return 0;
        size_t mark = n.rfind(".~");
        if (mark == std::string::npos || mark < 2)
            return 0;
        size_t dot = n.find('.', mark + 2);
        if (dot == std::string::npos || dot == mark + 2 || n.size() - dot - 1 != 6)
            return 0;
        long pid = 0;
        for (size_t i = mark + 2; i < dot; ++i) {
            if (n[i] < '0' || n[i] > '9' || pid > 100000000)
                return 0;
            pid = pid * 10 + (n[i] - '0');
        }
        return pid;
    }

    // A temporary is still being written while its program runs; one of this program's own is
    // only while its write stream is open (a write that ended left none, so an own one is left
    // from a write abandoned, or from a killed program that had the same process id).
    bool inUse(long pid, const std::string& path)
    {
        if (pid != ::getpid())
            return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
        for (const auto& [s, o] : streams())
            if (o.writing && o.temp == path)
                return true;
        return false;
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
        std::vector<std::string> stale;
        while (dirent* e = ::readdir(d)) {
            long pid = writerOf(e->d_name);
            if (pid > 0 && !inUse(pid, folder + e->d_name))
                stale.push_back(folder + e->d_name);
        }
        ::closedir(d);
        for (const std::string& path : stale)
            ::unlink(path.c_str());
    }

    // A fresh temporary beside `target` (a resolved path); -1 when it cannot be made. Created
    // with the usual permissions of a new file (the umask applies).
    int makeTemporary(const std::string& target, std::string& temp)
    {
        static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        thread_local uint64_t seed
            = static_cast<uint64_t>(::getpid()) * 0x9E3779B97F4A7C15ull ^ reinterpret_cast<uintptr_t>(&seed);
        std::string folder, name;
        splitPath(target, folder, name);
        removeLeftovers(folder);
        const std::string stem = folder + "." + name + ".~" + std::to_string(::getpid()) + ".";
        for (int attempt = 0; attempt < 100; ++attempt) {
            timespec t {};
            ::clock_gettime(CLOCK_MONOTONIC, &t);
            seed = (seed ^ static_cast<uint64_t>(t.tv_nsec)) * 6364136223846793005ull + 1442695040888963407ull;
            temp = stem;
            for (int i = 0; i < 6; ++i)
                temp.push_back(letters[(seed >> (10 + 6 * i)) % 62]);
            int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0 || errno != EEXIST)
                return fd;
        }
        return -1;
    }

    // Puts a filled temporary in place of its target. With `ok` false (or when the rename fails)
    // the temporary goes and the target stays as it was.
    bool commitTemporary(const std::string& temp, const std::string& target, bool ok)
    {
        if (abandonWrites)
            return false;
        if (ok)
            holdOld(target);
        if (ok && std::rename(temp.c_str(), target.c_str()) != 0)
            ok = false;
        if (!ok)
            ::unlink(temp.c_str());
        return ok;
    }

    bool writeAll(int fd, const char* data, size_t size)
    {
        size_t done = 0;
        while (done < size) {
            ssize_t n = ::write(fd, data + done, size - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }

    // A file, a link (replaced itself, never what it points to) or nothing yet: a device or any
    // other special file in the place of a data file is not written.
    bool replaceable(const std::string& target)
    {
        struct stat st;
        if (::lstat(target.c_str(), &st) != 0)
            return errno == ENOENT;
        return S_ISREG(st.st_mode) || S_ISLNK(st.st_mode);
    }

    // The one way a file is replaced: `fill` writes the contents into the temporary's descriptor.
    // `target` is a path as ResolvePath gives it.
    template <typename Fill> bool replaceFile(const std::string& target, Sync sync, Fill fill)
    {
        if (!replaceable(target))
            return false;
        std::string temp;
        int fd = makeTemporary(target, temp);
        if (fd < 0)
            return false;
        bool ok = fill(fd);
        if (ok && sync == Sync::Disk && ::fsync(fd) != 0)
            ok = false;
        if (::close(fd) != 0)
            ok = false;
        return commitTemporary(temp, target, ok);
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

Stream ReadFile(const std::string& path)
{
    if (FileType(path) != 1)
        return 0;
    FILE* f = std::fopen(ResolvePath(path).c_str(), "rb");
    if (!f)
        return 0;
    Stream s = nextStream++;
    streams()[s] = OpenFile { f, false, false, {}, {} };
    return s;
}

Stream WriteFile(const std::string& path)
{
    if (path.empty() || FileType(path) == 2)
        return 0;
    const std::string target = ResolvePath(path);
    std::string temp;
    int fd = replaceable(target) ? makeTemporary(target, temp) : -1;
    if (fd < 0)
        return 0;
    FILE* f = ::fdopen(fd, "wb");
    if (!f) {
        ::close(fd);
        ::unlink(temp.c_str());
        return 0;
    }
    Stream s = nextStream++;
    streams()[s] = OpenFile { f, true, false, temp, target };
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
    bool ok = std::fwrite(line.data(), 1, line.size(), o->f) == line.size() && std::fwrite("\r\n", 1, 2, o->f) == 2;
    if (!ok)
        o->failed = true;
    return ok;
}

namespace {
    // Ends a stream; a written one replaces its target now, unless a write failed.
    bool finish(OpenFile& o)
    {
        bool ok = !o.failed;
        if (o.writing && std::fflush(o.f) != 0)
            ok = false;
        if (std::fclose(o.f) != 0)
            ok = false;
        if (o.writing)
            ok = commitTemporary(o.temp, o.target, ok);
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
    if (FileType(from) != 1 || to.empty() || FileType(to) == 2)
        return false;
    int in = ::open(ResolvePath(from).c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    bool ok = replaceFile(ResolvePath(to), Sync::None, [in](int out) {
        char buf[65536];
        for (;;) {
            ssize_t n = ::read(in, buf, sizeof buf);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return false;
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

bool RenameFile(const std::string& from, const std::string& to)
{
    if (FileType(from) == 0 || to.empty())
        return false;
    return std::rename(ResolvePath(from).c_str(), ResolvePath(to).c_str()) == 0;
}

bool WriteFileAtomic(const std::string& path, const std::string& contents, Sync sync)
{
    if (path.empty() || FileType(path) == 2)
        return false;
    return WriteFileAtomicExact(ResolvePath(path), contents, sync);
}

bool WriteFileAtomicExact(const std::string& path, const std::string& contents, Sync sync)
{
    return replaceFile(path, sync, [&](int fd) { return writeAll(fd, contents.data(), contents.size()); });
}

WriteBatch::WriteBatch()
    : outer_(threadBatch)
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
    if (heldFiles.fetch_add(1) >= kMostHeld) {
        --heldFiles;
        return false;
    }
    held_.push_back(fd);
    return true;
}

namespace test {
    void AbandonWrites(bool on) { abandonWrites = on; }
}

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
}
} // namespace pl::core
