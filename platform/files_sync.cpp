// Files that must last: a folder's names synced, every file of a folder synced at once, a filled
// folder given its name; and the write batch, which frees the old files a writer of
// many files replaces only after it, on a helper thread.
#include "platform/files_internal.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace pl {

namespace files {
    int batchDepth = 0;
    std::set<std::string> cleanedInBatch;
    thread_local WriteBatch* threadBatch = nullptr;

    // Old files held open by all batches together, kept well below the limit of open files.
    std::atomic<int> heldFiles { 0 };
    constexpr int kMostHeld = 256;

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
} // namespace files

using namespace files;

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

bool MoveFolder(const std::string& from, const std::string& to, Sync sync)
{
    if (FileType(from) != 2 || to.empty())
        return failed(ENOENT);
    if (abandonWrites)
        return failed(EIO);
    const std::string source = ResolvePath(from), at = ResolvePath(to);
    struct stat st;
    if (::lstat(at.c_str(), &st) == 0)
        return failed(EEXIST);
    beforeCommit();
    // Not renameat2 with RENAME_NOREPLACE: many file systems refuse it, and nothing else of this
    // program makes the name meanwhile.
    if (::rename(source.c_str(), at.c_str()) != 0)
        return failed(errno);
    unlockFolder(source);
    return sync != Sync::Disk || syncFolder(folderOf(at));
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

} // namespace pl
