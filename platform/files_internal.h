// What the parts of the file layer share: the path helpers, the state of the replacing writes and
// of the batches, the test faults, and the one way a file is replaced. Only platform/files_*.cpp
// include it.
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
#pragma once

#include "platform/platform.h"

#include <atomic>
#include <cerrno>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <sys/types.h>
#include <unistd.h>

namespace pl::files {

// ---- path lookup and letter case (files_paths.cpp)
std::string slashes(const std::string& path);
bool exists(const std::string& path);
void splitPath(const std::string& target, std::string& folder, std::string& name);
// The folder a path lies in, as a path of its own ("." for the working folder).
std::string folderOf(const std::string& path);

// ---- replacing writes and their leftovers (files_replace.cpp)
extern thread_local int lastError;
extern std::mutex batchLock; // guards batchDepth, cleanedInBatch, abandoned and lockedFolders
extern std::set<std::string> abandoned; // temporaries this program left behind on purpose (tests)
// Keeps errno's value as the reason of a failed write, and says false.
bool failed(int error);
void removeLeftovers(const std::string& folder);
// A fresh name for a temporary beside `target`: ".<name>.~<pid>.<6 letters>".
std::string temporaryBeside(const std::string& target);
// A fresh temporary beside `target` (a resolved path), open and locked; -1 when it cannot be
// made. Created with the usual permissions of a new file (the umask applies).
int makeTemporary(const std::string& target, std::string& temp);
// Puts a filled temporary in place of its target. With `ok` false (or when the rename fails)
// the temporary goes and the target stays as it was; `error` says why it was not.
bool commitTemporary(const std::string& temp, const std::string& target, bool ok, int error);
bool writeAll(int fd, const char* data, size_t size);
// Copies what is left to read of `in` into `out`; false (with the error noted) on a failure.
bool copyBytes(int in, int out);

// What is kept of a file that is replaced.
struct Kept {
    bool mode = false; // a file stood there: the new one gets its permissions
    mode_t bits = 0;
};
// A file, a link (replaced itself, never what it points to) or nothing yet: a device or any
// other special file in the place of a data file is not written. Nor is a file that its
// permissions keep from writing: no write bit at all (which holds for a program run by the
// superuser too), or none that this user has.
bool replaceable(const std::string& target, Kept& kept);
// The permissions and, when asked, the disk for a filled temporary.
bool finishTemporary(int fd, const Kept& kept, Sync sync, const std::string& target);

// ---- folders (files_folders.cpp)
extern std::map<std::string, int> lockedFolders; // new folders being filled: their locked descriptors
// Removes the files of a folder (not going into folders inside it), then the folder.
bool removeFolder(const std::string& path);
void unlockFolder(const std::string& fresh);

// ---- folder moves and the sync batch (files_sync.cpp)
extern int batchDepth;
extern std::set<std::string> cleanedInBatch;
extern thread_local WriteBatch* threadBatch; // the innermost batch of this thread
bool syncFolder(const std::string& folder);
// Lets this thread's batch, if any, keep the old file at `path` just before its name goes,
// so that its blocks are freed when the batch ends.
void holdOld(const std::string& path);

// ---- fault injection for tests (files_faults.cpp); the programs a player runs have none of it
#ifdef QV_TEST_CONTROLS
extern bool abandonWrites; // every write stops as if killed after its temporary
extern bool plainFileSystem; // no file made without a name, no second name for a file
// Called just before each call that changes what a name stands for: the test's kill point.
void beforeCommit();
// Room on the disk for `n` more bytes (only ever short under test).
bool takeRoom(size_t n);
void noteSync(const char* what, const std::string& path);
void resetFaults();
#else
constexpr bool abandonWrites = false;
constexpr bool plainFileSystem = false;
inline void beforeCommit() { }
inline bool takeRoom(size_t) { return true; }
inline void noteSync(const char*, const std::string&) { }
inline void resetFaults() { }
#endif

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

} // namespace pl::files
