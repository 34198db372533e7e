/*
 * Gives each test its own fresh folder under the temp folder and makes it the current folder until
 * the object is destroyed, when the old current folder comes back and the tree is removed. Files
 * are written, read and listed by paths relative to that folder. files() takes a snapshot of
 * contents that changedFiles compares. linkTree and linkShippedLevels fill a folder with links to
 * the build's data.
 */
#include "temp_dir.h"

#include <atomic>
#include <fstream>
#include <regex>
#include <sstream>
#include <unistd.h>

namespace testing_support {

namespace fs = std::filesystem;

TempDir::TempDir()
{
    static std::atomic<int> counter { 0 };
    previous_ = fs::current_path();
    // The process id and a counter shared by every TempDir in the process keep names apart between
    // objects and between test processes. Any leftover folder of the same name is cleared first.
    path_ = fs::temp_directory_path() / ("qv-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(path_);
    fs::create_directories(path_);
    fs::current_path(path_);
}

TempDir::~TempDir()
{
    // The error-code overloads keep the destructor from throwing when the old folder is gone or
    // removal fails.
    std::error_code ec;
    fs::current_path(previous_, ec);
    fs::remove_all(path_, ec);
}

void TempDir::write(const std::string& relative, const std::string& contents) const
{
    fs::path p = path_ / relative;
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out << contents;
}

std::string TempDir::read(const std::string& relative) const
{
    std::ifstream in(path_ / relative, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool TempDir::exists(const std::string& relative) const { return fs::exists(path_ / relative); }

namespace {
    bool temporary(const fs::path& p)
    {
        const std::string n = p.filename().string();
        // Needs a leading dot, more than one character and ".~" somewhere. ".a.txt.~12.x" matches;
        // "a.txt.~12" does not.
        return n.size() > 1 && n[0] == '.' && n.find(".~") != std::string::npos;
    }
} // namespace

std::map<std::string, std::string> TempDir::files() const
{
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(path_))
        if (e.is_regular_file() && !temporary(e.path())) {
            const std::string relative = e.path().lexically_relative(path_).string();
            out[relative] = read(relative);
        }
    return out;
}

std::vector<std::string> changedFiles(
    const std::map<std::string, std::string>& before, const std::map<std::string, std::string>& after)
{
    std::vector<std::string> out;
    // A name found only in before is reported as gone, and a name in both with different text as
    // changed. The second loop adds names found only in after.
    for (const auto& [name, text] : before) {
        auto it = after.find(name);
        if (it == after.end())
            out.push_back(name + " (gone)");
        else if (it->second != text)
            out.push_back(name + " (changed)");
    }
    for (const auto& [name, text] : after)
        if (!before.count(name))
            out.push_back(name + " (new)");
    return out;
}

std::vector<std::string> TempDir::temporaries() const
{
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(path_))
        if (temporary(e.path()))
            out.push_back(e.path().lexically_relative(path_).string());
    return out;
}

void linkTree(const fs::path& from, const fs::path& to, const std::function<bool(const fs::path&)>& leftOut)
{
    for (auto it = fs::recursive_directory_iterator(from); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path relative = fs::relative(it->path(), from);
        if (leftOut(relative)) {
            // Skips the whole subtree of a left-out folder, so nothing below it is linked.
            if (it->is_directory())
                it.disable_recursion_pending();
            continue;
        }
        // Folders are made as real folders, so a test can add files to them; only files become
        // symlinks.
        if (it->is_directory())
            fs::create_directories(to / relative);
        else
            fs::create_symlink(it->path(), to / relative);
    }
}

bool gameWrites(const fs::path& relative)
{
    static const std::regex level_folder("level[0-9]+");
    // Only the first path component is tested, so everything under a matching top folder matches
    // too.
    const std::string top = relative.begin()->string();
    return std::regex_match(top, level_folder) || top.rfind("level_zatichki", 0) == 0 || top == "save"
        || top == "screen";
}

fs::path runDir() { return QV_RUN_DIR; }
fs::path sourceDir() { return QV_SOURCE_DIR; }

void linkShippedLevels(const fs::path& to)
{
    linkTree(runDir(), to, [](const fs::path& relative) {
        const std::string top = relative.begin()->string();
        return top.rfind("level_zatichki", 0) == 0 || top == "save" || top == "screen";
    });
}

} // namespace testing_support
