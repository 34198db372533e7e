// Files and folders for the game's data: room files, room-state files, saves, the screen capture.
// Data paths come with backslashes (made on a case-blind system), so every path goes through
// one lookup that turns '\' into '/' and, where no entry matches exactly, matches each folder and
// file name without regard to letter case.
#include "platform/core.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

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
    streams()[s] = OpenFile { f, false, false };
    return s;
}

Stream WriteFile(const std::string& path)
{
    if (path.empty() || FileType(path) == 2)
        return 0;
    FILE* f = std::fopen(ResolvePath(path).c_str(), "wb");
    if (!f)
        return 0;
    Stream s = nextStream++;
    streams()[s] = OpenFile { f, true, false };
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

bool CloseFile(Stream s)
{
    OpenFile* o = stream(s);
    if (!o)
        return false;
    bool ok = !o->failed;
    if (o->writing && std::fflush(o->f) != 0)
        ok = false;
    if (std::fclose(o->f) != 0)
        ok = false;
    streams().erase(s);
    return ok;
}

bool CopyFile(const std::string& from, const std::string& to)
{
    if (FileType(from) != 1 || to.empty() || FileType(to) == 2)
        return false;
    std::error_code ec;
    fs::copy_file(ResolvePath(from), ResolvePath(to), fs::copy_options::overwrite_existing, ec);
    return !ec;
}

bool DeleteFile(const std::string& path)
{
    if (FileType(path) != 1)
        return false;
    return ::unlink(ResolvePath(path).c_str()) == 0;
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

bool WriteFileAtomic(const std::string& path, const std::string& contents)
{
    if (path.empty() || FileType(path) == 2)
        return false;
    std::string target = ResolvePath(path);
    size_t cut = target.rfind('/');
    std::string folder = cut == std::string::npos ? std::string() : target.substr(0, cut + 1);
    std::string name = cut == std::string::npos ? target : target.substr(cut + 1);
    std::string temp = folder + "." + name + ".XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return false;
    bool ok = true;
    size_t done = 0;
    while (ok && done < contents.size()) {
        ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            ok = false;
        else
            done += static_cast<size_t>(n);
    }
    if (ok && ::fsync(fd) != 0)
        ok = false;
    // mkstemp makes the file private; a data file should get the usual permissions.
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    if (::close(fd) != 0)
        ok = false;
    if (ok && std::rename(temp.c_str(), target.c_str()) != 0)
        ok = false;
    if (!ok)
        ::unlink(temp.c_str());
    return ok;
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
        std::fclose(o.f);
    streams().clear();
    nextStream = 1;
}
} // namespace pl::core
