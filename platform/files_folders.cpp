// Folders: made, made beside another one to be filled and put in its place, and removed.
#include "platform/files_internal.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace pl {

namespace files {
    // Keyed by the resolved path MakeFolderBeside returns, guarded by batchLock; CopyFiles treats
    // a target found here as fresh, and unlockFolder alone removes an entry, closing its
    // descriptor and so its flock.
    std::map<std::string, int> lockedFolders;

    bool removeFolder(const std::string& path)
    {
        DIR* d = ::opendir(path.c_str());
        if (!d)
            return false;
        // Names are gathered before any unlink, so the listing is not read while it changes;
        // unlink failures are ignored, and anything left makes rmdir, and so the result, fail.
        std::vector<std::string> names;
        while (dirent* e = ::readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names.push_back(e->d_name);
        ::closedir(d);
        for (const std::string& n : names)
            ::unlink((path + "/" + n).c_str());
        return ::rmdir(path.c_str()) == 0;
    }

    // Does nothing for a path not in the map.
    void unlockFolder(const std::string& fresh)
    {
        const std::lock_guard<std::mutex> hold(batchLock);
        if (auto it = lockedFolders.find(fresh); it != lockedFolders.end()) {
            ::close(it->second);
            lockedFolders.erase(it);
        }
    }
} // namespace files

using namespace files;

bool CreateDir(const std::string& path, bool recurse)
{
    if (path.empty())
        return false;
    if (FileType(path) == 2)
        return true;
    // Errors stay in ec; success is judged again by FileType, so a folder another process made
    // meanwhile counts.
    std::error_code ec;
    std::string p = ResolvePath(path);
    if (recurse)
        std::filesystem::create_directories(p, ec);
    else
        std::filesystem::create_directory(p, ec);
    return FileType(path) == 2;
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
    // EEXIST means the drawn name is taken, so another is tried; other mkdir errors end at once,
    // and 100 collisions report EEXIST.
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
        // When open fails, the folder is still returned but unrecorded, so CopyFiles into it does
        // not treat it as fresh.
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

bool RemoveFolder(const std::string& path)
{
    unlockFolder(path);
    if (FileType(path) != 2)
        return failed(ENOENT);
    // The test kill point comes before any removal, leaving the folder whole.
    beforeCommit();
    return removeFolder(ResolvePath(path)) || failed(errno);
}

} // namespace pl
