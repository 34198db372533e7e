// Faults that tests put into the file layer: writes abandoned as if the program were killed, a
// disk with little room, and a record of what was made to reach the disk.
#include "platform/files_internal.h"

#ifdef QV_TEST_CONTROLS

#include <signal.h>
#include <utility>
#include <vector>

namespace pl {

namespace files {
    bool abandonWrites = false;
    bool plainFileSystem = false;

    namespace {
        std::atomic<long long> diskRoom { -1 }; // bytes the disk still takes, -1 any
        std::mutex syncsLock; // guards the two below
        bool recordSyncs = false;
        std::vector<std::string> syncsSeen;
        std::atomic<int> killAt { 0 };
    } // namespace

    void beforeCommit()
    {
        if (killAt.load() > 0 && killAt.fetch_sub(1) == 1)
            ::raise(SIGKILL);
    }

    bool takeRoom(size_t n)
    {
        long long room = diskRoom.load();
        while (room >= 0) {
            if (static_cast<long long>(n) > room)
                return false;
            if (diskRoom.compare_exchange_weak(room, room - static_cast<long long>(n)))
                return true;
        }
        return true;
    }

    void noteSync(const char* what, const std::string& path)
    {
        const std::lock_guard<std::mutex> hold(syncsLock);
        if (recordSyncs)
            syncsSeen.push_back(std::string(what) + " " + path);
    }
} // namespace files

namespace test {
    void AbandonWrites(bool on) { files::abandonWrites = on; }
    void DiskRoom(long long bytes) { files::diskRoom = bytes < 0 ? -1 : bytes; }
    void RecordSyncs(bool on)
    {
        const std::lock_guard<std::mutex> hold(files::syncsLock);
        files::recordSyncs = on;
        files::syncsSeen.clear();
    }
    std::vector<std::string> Syncs()
    {
        const std::lock_guard<std::mutex> hold(files::syncsLock);
        return std::exchange(files::syncsSeen, {});
    }
    void PlainFileSystem(bool on) { files::plainFileSystem = on; }
    void KillBeforeCommit(int n) { files::killAt = n; }
} // namespace test

void files::resetFaults()
{
    abandonWrites = false;
    plainFileSystem = false;
    test::KillBeforeCommit(0);
    test::DiskRoom(-1);
    test::RecordSyncs(false);
}

} // namespace pl

#endif
