// Writing, reading and resetting the room-state files.
#include "game/rooms/room_state.h"

#include "common/value_text.h"
#include "game/base/notice.h"
#include "game/state/game.h"
#include "platform/platform.h"

#include <array>
#include <cerrno>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace game {

const char* const kStateFolder1 = "level_zatichki";
const char* const kStateFolder2 = "level_zatichki2";
const char* const kStateFolder3 = "level_zatichki3";

std::string room_state_path(const char* folder, int32_t x, int32_t y)
{
    return std::string(folder) + "\\" + roomstate::room_state_name(x, y);
}

namespace {
    using Family = int32_t Cell::*;

    std::string read_problem(int error)
    {
        switch (error) {
        case ELOOP:
            return "it is a link (links are not followed)";
        case EISDIR:
            return "a folder stands in its place";
        case EINVAL:
            return "it is not a regular file";
        default:
            return "it cannot be read";
        }
    }

    // Written whole and renamed into place, so that leaving a room never leaves half its state
    // behind. (Not waited for on the disk: this happens in the frame of every room exit, and a
    // lost state file only brings a room's items back.)
    bool write_whole(const std::string& path, const std::array<int32_t, rooms::kCells>& values)
    {
        return pl::WriteFileAtomic(path, vtext::lines_text(values), pl::Sync::None);
    }

    // "" when written; otherwise the words that say which file was not, and why.
    std::string write_family(const Game& g, const char* folder, Family field)
    {
        std::array<int32_t, rooms::kCells> values {};
        for (int k = 1; k <= rooms::kCells; ++k)
            values[k - 1] = g.cells[k].*field;
        const std::string path = room_state_path(folder, g.level_x, g.level_y);
        if (pl::FileType(folder) != 2)
            pl::CreateDir(folder, true);
        if (write_whole(path, values))
            return {};
        return not_written("Room state not kept (" + pl::ShownPath(path) + ")");
    }

    void read_family(Game& g, const char* folder, Family field)
    {
        vtext::Lines lines;
        // Missing: all lines 0. Anything else under the name that is not a regular file of the
        // folder (a link is not followed out of it) reads the same, and is told.
        const std::string path = room_state_path(folder, g.level_x, g.level_y);
        if (!vtext::read_own_lines(path, lines, rooms::kCells) && pl::FileError() != ENOENT && pl::NameTaken(path))
            tell(g, pl::ShownPath(path) + " not read: " + read_problem(pl::FileError()));
        for (int k = 1; k <= rooms::kCells; ++k)
            g.cells[k].*field = lines.value(k);
        if (lines.count() > 0)
            g.line = lines.line(rooms::kCells);
    }
} // namespace

void room_state_writer(Game& g)
{
    const pl::WriteBatch batch; // the old files' space is given back after the frame
    // Each file is written whatever became of the others; the first failure is told.
    std::string failure;
    for (const auto& [folder, field] : { std::pair { kStateFolder1, &Cell::zatichka },
             std::pair { kStateFolder2, &Cell::zatichka2 }, std::pair { kStateFolder3, &Cell::zatichka3 } })
        if (std::string f = write_family(g, folder, field); !f.empty() && failure.empty())
            failure = f;
    if (!failure.empty())
        tell(g, failure);
    g.known_zero1.forget(g.level_x, g.level_y);
    g.known_zero2.forget(g.level_x, g.level_y);
    g.known_zero3.forget(g.level_x, g.level_y);
    g.save2 = 0;
}

void room_state_loader(Game& g)
{
    read_family(g, kStateFolder1, &Cell::zatichka);
    read_family(g, kStateFolder2, &Cell::zatichka2);
    read_family(g, kStateFolder3, &Cell::zatichka3);
    g.Load = 0;
}

void room_state_resets(Game& g)
{
    // The folders share nothing, and a reset is almost all system calls made one file at a time:
    // each folder is reset on a thread of its own, so the frame waits for the slowest folder
    // rather than for the three in turn.
    struct Job {
        const char* folder;
        roomstate::KnownZero* known;
        roomstate::ResetFigures figures;
    };
    std::vector<Job> jobs;
    if (g.zatichka == 1) {
        jobs.push_back({ kStateFolder1, &g.known_zero1, {} });
        jobs.push_back({ kStateFolder3, &g.known_zero3, {} });
        g.zatichka = 0;
    }
    if (g.zatichka_2 == 1) {
        jobs.push_back({ kStateFolder2, &g.known_zero2, {} });
        g.zatichka_2 = 0;
    }
    std::vector<std::thread> helpers;
    size_t here = 0; // jobs from here on run on this thread
    for (size_t i = 1; i < jobs.size(); ++i) {
        try {
            helpers.emplace_back([job = &jobs[i]] { job->figures = roomstate::zero_folder(job->folder, *job->known); });
        } catch (const std::system_error&) {
            break; // no thread to be had: the rest are done here
        }
        here = i;
    }
    if (!jobs.empty())
        jobs[0].figures = roomstate::zero_folder(jobs[0].folder, *jobs[0].known);
    for (size_t i = here + 1; i < jobs.size(); ++i)
        jobs[i].figures = roomstate::zero_folder(jobs[i].folder, *jobs[i].known);
    for (std::thread& t : helpers)
        t.join();
    int failed = 0;
    for (const Job& job : jobs)
        failed += job.figures.failed;
    if (failed > 0)
        tell(g, "Room states not reset: " + std::to_string(failed) + " files could not be written");
}

} // namespace game
