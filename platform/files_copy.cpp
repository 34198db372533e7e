// Copies of many files of one folder into another (the save copy of the chip states and its
// restore): each file taken relative to its open folder, never through a link, and given a second
// name where the file system allows it, which costs no bytes and no reading.
#include "platform/files_internal.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pl {

using namespace files;

namespace {
    // The file system gives no file a second name (or not across these folders).
    bool noLinks(int error)
    {
        return error == EPERM || error == ENOTSUP || error == EOPNOTSUPP || error == EXDEV || error == ENOSYS
            || error == EMLINK;
    }

    class FolderCopier {
    public:
        FolderCopier(int from, int to, const std::string& toPath, bool fresh)
            : from_(from)
            , to_(to)
            , toPath_(toPath)
            , fresh_(fresh)
        {
        }

        // 1 written, 0 nothing to do, -1 failed.
        int copy(const FileCopy& f, const struct stat& source)
        {
            if (!fresh_) {
                struct stat now;
                if (::fstatat(to_, f.to.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == source.st_dev
                    && now.st_ino == source.st_ino)
                    return 0;
            }
            if (linking_) {
                const int done = link(f);
                if (done != 0)
                    return done;
            }
            return copyWhole(f);
        }

    private:
        // 1 linked, -1 failed, 0 when the file system has no second names (the bytes are copied).
        int link(const FileCopy& f)
        {
            if (plainFileSystem) {
                linking_ = false;
                return 0;
            }
            if (fresh_) {
                if (::linkat(from_, f.from.c_str(), to_, f.to.c_str(), 0) == 0)
                    return 1;
            } else {
                // A second name beside the target first, then renamed over it: the target is
                // replaced in one step, as by any replacing write.
                std::string folder, temp;
                splitPath(temporaryBeside(toPath_ + "/" + f.to), folder, temp);
                if (::linkat(from_, f.from.c_str(), to_, temp.c_str(), 0) == 0) {
                    if (abandonWrites) {
                        const std::lock_guard<std::mutex> hold(batchLock);
                        abandoned.insert(toPath_ + "/" + temp);
                        failed(EIO);
                        return -1;
                    }
                    holdOld(toPath_ + "/" + f.to);
                    beforeCommit();
                    if (::renameat(to_, temp.c_str(), to_, f.to.c_str()) == 0)
                        return 1;
                    const int error = errno;
                    ::unlinkat(to_, temp.c_str(), 0);
                    failed(error);
                    return -1;
                }
            }
            if (!noLinks(errno)) {
                failed(errno);
                return -1;
            }
            linking_ = false;
            return 0;
        }

        // 1 copied, 0 the same bytes stood there already, -1 failed.
        int copyWhole(const FileCopy& f)
        {
            const int in = ::openat(from_, f.from.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (in < 0) {
                failed(errno);
                return -1;
            }
            struct stat st;
            bool ok = ::fstat(in, &st) == 0 && (S_ISREG(st.st_mode) || failed(EINVAL));
            if (ok && fresh_) {
                // Nobody looks into the new folder before it is named: no temporary needed.
                const int out = ::openat(to_, f.to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
                ok = out >= 0 ? copyBytes(in, out) : failed(errno);
                if (out >= 0)
                    ::close(out);
            } else if (ok && sameBytes(in, st, f.to)) {
                ::close(in);
                return 0;
            } else if (ok) {
                ok = replaceFile(toPath_ + "/" + f.to, Sync::None, [in](int out) { return copyBytes(in, out); });
            }
            ::close(in);
            return ok ? 1 : -1;
        }

        // Whether the `to` file holds the bytes the open `in` holds already (most files of a
        // restore do), read from the start of both. Afterwards `in` is at its start again.
        bool sameBytes(int in, const struct stat& source, const std::string& to)
        {
            constexpr off_t kMost = 1 << 16; // larger files are copied without a look
            const int out = ::openat(to_, to.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (out < 0)
                return false;
            struct stat st;
            bool same = ::fstat(out, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == source.st_size
                && st.st_size <= kMost;
            if (same) {
                std::string a(static_cast<size_t>(st.st_size), '\0'), b(a);
                same = ::pread(in, a.data(), a.size(), 0) == st.st_size && ::pread(out, b.data(), b.size(), 0) == st.st_size
                    && a == b;
            }
            ::close(out);
            return same;
        }

        int from_, to_;
        std::string toPath_;
        bool fresh_;
        bool linking_ = true;
    };
} // namespace

CopyResult CopyFiles(const std::string& from, const std::string& to, const std::vector<FileCopy>& files)
{
    CopyResult result;
    result.written.assign(files.size(), 0);
    const std::string fromPath = ResolvePath(from), toPath = ResolvePath(to);
    const int dfrom = ::open(fromPath.empty() ? "." : fromPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int dto = dfrom < 0 ? -1 : ::open(toPath.empty() ? "." : toPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dto < 0) {
        failed(errno);
        if (dfrom >= 0)
            ::close(dfrom);
        result.failed = static_cast<int>(files.size());
        return result;
    }
    bool fresh;
    {
        const std::lock_guard<std::mutex> hold(batchLock);
        fresh = lockedFolders.count(toPath) > 0;
    }
    if (!fresh)
        removeLeftovers(toPath + "/");
    FolderCopier copier(dfrom, dto, toPath, fresh);
    for (size_t i = 0; i < files.size(); ++i) {
        struct stat st;
        if (::fstatat(dfrom, files[i].from.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            failed(errno);
            ++result.failed;
            continue;
        }
        if (!S_ISREG(st.st_mode)) {
            result.refused.push_back(files[i].from);
            continue;
        }
        const int done = copier.copy(files[i], st);
        if (done < 0)
            ++result.failed;
        result.written[i] = done > 0;
    }
    ::close(dfrom);
    ::close(dto);
    return result;
}

} // namespace pl
