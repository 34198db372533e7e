// Path lookup and letter case. Data paths come with backslashes (made on a case-blind system), so
// every path goes through one lookup that turns '\' into '/' and, where no entry matches exactly,
// matches each folder and file name without regard to letter case.
#include "platform/files_internal.h"

#include <dirent.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace pl {

namespace files {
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

    void splitPath(const std::string& target, std::string& folder, std::string& name)
    {
        size_t cut = target.rfind('/');
        folder = cut == std::string::npos ? std::string() : target.substr(0, cut + 1);
        name = cut == std::string::npos ? target : target.substr(cut + 1);
    }

    std::string folderOf(const std::string& path)
    {
        std::string folder, name;
        splitPath(path, folder, name);
        if (folder.size() > 1)
            folder.pop_back();
        return folder.empty() ? "." : folder;
    }
} // namespace files

using namespace files;

namespace {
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

std::string ShownPath(const std::string& path) { return slashes(path); }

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

std::string CurrentDir()
{
    std::error_code ec;
    std::string d = std::filesystem::current_path(ec).string();
    return slashes(d);
}

bool ChangeDir(const std::string& path)
{
    if (FileType(path) != 2)
        return false;
    return ::chdir(ResolvePath(path).c_str()) == 0;
}

} // namespace pl
