// Streams: files read line by line or in blocks, and files written line by line, which replace
// their target whole when closed.
#include "platform/core.h"
#include "platform/files_internal.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace pl {

using namespace files;

namespace {
    // `failed` is set when a write fails; closing such a stream drops the temporary rather than
    // replacing the target.
    struct OpenFile {
        FILE* f = nullptr;
        bool writing = false;
        bool failed = false;
        std::string temp, target; // a written stream fills `temp`; closing renames it over `target`
        bool keepMode = false; // the permissions of the file it replaces
        // Applied only when keepMode is set.
        mode_t mode = 0;
    };

    std::map<Stream, OpenFile>& streams()
    {
        static std::map<Stream, OpenFile> s;
        return s;
    }
    // Numbers start at 1, so 0 can mean failure; they only grow until resetFiles.
    Stream nextStream = 1;

    // Null for a number never handed out or already closed; every stream call checks this.
    OpenFile* stream(Stream s)
    {
        auto it = streams().find(s);
        return it == streams().end() ? nullptr : &it->second;
    }
} // namespace

// Returns 0 without recording an error when the path is not of FileType 1 or cannot be opened.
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

Stream ReadOwnFile(const std::string& path)
{
    if (path.empty()) {
        failed(ENOENT);
        return 0;
    }
    // O_NOFOLLOW refuses a link and O_NONBLOCK keeps the open of a pipe from waiting; ENXIO is
    // reported as EINVAL, like other files that are not regular.
    const int fd = ::open(ResolvePath(path).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        failed(errno == ENXIO ? EINVAL : errno);
        return 0;
    }
    struct stat st;
    FILE* f = nullptr;
    if (::fstat(fd, &st) != 0)
        failed(errno);
    else if (!S_ISREG(st.st_mode))
        failed(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    else if (!(f = ::fdopen(fd, "rb")))
        failed(errno);
    // fdopen took no ownership in these cases, so the descriptor is closed here.
    if (!f) {
        ::close(fd);
        return 0;
    }
    Stream s = nextStream++;
    streams()[s] = OpenFile { f, false, false, {}, {}, false, 0 };
    return s;
}

// The stream fills a locked temporary beside the target; nothing at the target changes until
// CloseFile.
Stream WriteFile(const std::string& path)
{
    if (path.empty() || FileType(path) == 2)
        return 0;
    const std::string target = ResolvePath(path);
    std::string temp;
    Kept kept;
    // Both calls record their own failures; errno still holds the code for the failed below.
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

// Reads up to the next '\n' and drops one '\r' before it, so CRLF and LF files read alike. At end
// of file it returns what is left, possibly "", so only Eof tells the end from an empty line.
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
    // Peeks one byte and pushes it back, so the next read still gets it.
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
    // Room for the line and its CRLF ending is taken before writing.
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
        // Flush, then permissions, then the rename while the FILE is still open so the temporary
        // stays locked until named; fclose comes last.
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
        // A written stream's result is already settled by the commit; an fclose failure counts
        // only for read streams.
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

} // namespace pl

namespace pl::core {
// A fresh layer closes every stream the old one left open.
void resetFiles()
{
    // Written streams are committed or discarded as in CloseFile; the results are dropped.
    for (auto& [s, o] : streams())
        finish(o);
    streams().clear();
    nextStream = 1;
    resetFaults();
}
} // namespace pl::core
