// F2 saves the respawn point, the level and the chips, and copies the chip room-state files of
// every room of the reset range into the save folder; F3 on the title brings them back.
#include "game/shell/saved_game.h"
#include "common/room_file.h"
#include "common/value_text.h"
#include "game/rooms/room_steps.h"
#include "game/rooms/state_folder.h"
#include "game/base/notice.h"
#include "game/shell/screens.h"
#include "game/state/game.h"

#include <array>
#include <cstdint>
#include <set>
#include <vector>

namespace game {

namespace {
    const char* const kSaveFile = "save\\qv.txt";
    const char* const kChipStates = "level_zatichki2";
    const char* const kSaveCopy = "level_zatichki_save";
    // A save is made whole as a pair, the save file and its copy, whatever moment the game is
    // killed at. The new copy is filled under a hidden name and then named kNewCopy; the save
    // file's new text is then written to kNextSave, and from the moment that file stands the new
    // save is made: what is left to do (the old copy out of the way to kOldCopy, the new copy
    // under its name, the save file, then kNextSave removed) is done again by the next save,
    // restore or start of the game if a kill cuts it. Before kNextSave stands, the previous save
    // is whole and the new copy is thrown away. Only plain renames, which every file system has.
    const char* const kNextSave = "save\\qv_next.txt";
    const char* const kNewCopy = "level_zatichki_save.new";
    const char* const kOldCopy = "level_zatichki_save.old";
    // The rooms whose state files the resets, the save and the restore cover.
    constexpr int kRoomsX = roomstate::kResetMaxX + 1, kRoomsY = roomstate::kResetMaxY + 1;
    constexpr int kAll = kRoomsX * kRoomsY;

    bool ensure_folder(const std::string& folder) { return pl::FileType(folder) == 2 || pl::CreateDir(folder); }

    bool remove_if_there(const char* folder) { return pl::FileType(folder) != 2 || pl::RemoveFolder(folder); }

    // Each room's chip file as it is named in `folder` (the names found up to letter case), paired
    // with its name in the copy; a room without a file has none.
    std::vector<pl::FileCopy> room_pairs(const std::vector<std::string>& names)
    {
        std::vector<pl::FileCopy> pairs;
        for (int x = 0; x < kRoomsX; ++x)
            for (int y = 0; y < kRoomsY; ++y)
                if (const std::string& n = names[static_cast<size_t>(roomstate::room_index(x, y))]; !n.empty())
                    pairs.push_back({ n, roomstate::room_state_name(x, y) });
        return pairs;
    }

    std::string shown(const std::string& path) { return pl::ShownPath(path); }

    // Tells each file of a copy that was not a regular file of its folder (a link is never
    // followed out of it).
    void tell_refused(Game& g, const std::string& folder, const std::vector<std::string>& refused, const char* what)
    {
        for (const std::string& name : refused)
            tell(g, shown(folder + "\\" + name) + " " + what + ": it is not a regular file");
    }

    // The new copy is made whole under a name of its own beside the old one, on the disk, before
    // the new save is made. The copy mirrors the chip files: a room without a chip file has no
    // copy either, so that F3 never brings back the chips of an older save. False, with nothing
    // left behind, when anything failed.
    bool copy_chip_states_aside(Game& g, std::string& why)
    {
        std::vector<std::string> names;
        if (pl::FileType(kChipStates) == 2 && !roomstate::room_files(kChipStates, names)) {
            why = "the chip states cannot be listed";
            return false;
        }
        names.resize(kAll);
        const std::string fresh = pl::MakeFolderBeside(kSaveCopy);
        if (fresh.empty()) {
            why = pl::FileErrorText(pl::FileError());
            return false;
        }
        const pl::CopyResult copied = pl::CopyFiles(kChipStates, fresh, room_pairs(names));
        tell_refused(g, kChipStates, copied.refused, "not saved");
        if (copied.failed > 0 || !pl::MoveFolder(fresh, kNewCopy, pl::Sync::None) || !pl::SyncFolder(kNewCopy)) {
            why = pl::FileErrorText(pl::FileError());
            pl::RemoveFolder(fresh);
            remove_if_there(kNewCopy);
            return false;
        }
        return true;
    }

    // The whole of a small file; false when it cannot be read or is larger than a room state
    // could sensibly be.
    bool read_small(const std::string& path, std::string& out)
    {
        out.clear();
        const pl::Stream s = pl::ReadOwnFile(path);
        if (s == 0)
            return false;
        char buf[4096];
        size_t n = 0;
        while (out.size() <= 65536 && (n = pl::ReadBytes(s, buf, sizeof buf)) > 0)
            out.append(buf, n);
        pl::CloseFile(s);
        return out.size() <= 65536;
    }

    // Finishes a save that a kill cut short once it was made, or throws away what one cut short
    // before left behind. "" when all is in order, else why it is not.
    std::string settle_save()
    {
        if (pl::FileType(kNextSave) != 1) {
            remove_if_there(kNewCopy);
            remove_if_there(kOldCopy);
            return {};
        }
        std::string text;
        if (!read_small(kNextSave, text))
            return shown(kNextSave) + " cannot be read";
        const bool moved = pl::FileType(kNewCopy) != 2
            || ((pl::FileType(kSaveCopy) != 2
                    || (remove_if_there(kOldCopy) && pl::MoveFolder(kSaveCopy, kOldCopy, pl::Sync::None)))
                && pl::MoveFolder(kNewCopy, kSaveCopy, pl::Sync::Disk));
        if (!moved || !pl::WriteFileAtomic(kSaveFile, text, pl::Sync::Disk) || !pl::DeleteFile(kNextSave))
            return pl::FileErrorText(pl::FileError());
        remove_if_there(kOldCopy);
        return {};
    }

    // Every room of the range gets the chip state the save holds; a room the save has no copy
    // of had no chips taken. The save copy is listed once; the rooms it has no copy of are
    // zeroed as the chip resets zero them, so that the files the game already knows to hold
    // zeros cost next to nothing. A chip file that is the save copy's file under a second name
    // (nothing changed it since the save or the last restore) is not touched. All of them reach
    // the disk before the game goes on.
    int copy_save_to_chip_states(Game& g)
    {
        std::vector<std::string> copies, chips;
        if (!ensure_folder(kChipStates) || !roomstate::room_files(kChipStates, chips))
            return kAll;
        if (pl::FileType(kSaveCopy) == 2 && !roomstate::room_files(kSaveCopy, copies))
            return kAll;
        copies.resize(kAll);
        std::vector<pl::FileCopy> pairs;
        std::vector<int> rooms;
        for (int i = 0; i < kAll; ++i) {
            const std::string& copy = copies[static_cast<size_t>(i)];
            if (copy.empty())
                continue;
            const std::string& chip = chips[static_cast<size_t>(i)];
            pairs.push_back({ copy, chip.empty() ? roomstate::room_state_name(i / kRoomsY, i % kRoomsY) : chip });
            rooms.push_back(i);
        }
        pl::CopyResult copied;
        {
            const pl::WriteBatch batch;
            copied = pl::CopyFiles(kSaveCopy, kChipStates, pairs);
        }
        tell_refused(g, kSaveCopy, copied.refused, "not restored");
        const std::set<std::string> refused(copied.refused.begin(), copied.refused.end());
        std::vector<uint8_t> from_copy(kAll, 0);
        for (size_t k = 0; k < pairs.size(); ++k) {
            const int i = rooms[k];
            from_copy[static_cast<size_t>(i)] = refused.count(pairs[k].from) == 0;
            if (copied.written[k])
                g.known_zero2.forget(i / kRoomsY, i % kRoomsY);
        }
        int failed = copied.failed + roomstate::zero_folder(kChipStates, g.known_zero2, &from_copy).failed;
        if (!pl::SyncFolder(kChipStates) && failed == 0)
            failed = kAll;
        return failed;
    }

    // A saved game stands for a room of a level the game has: the respawn room's file is there.
    // Anything else (a level number that no folder has, a file of nonsense) would start a game in
    // an empty room.
    bool names_a_room(int32_t level, int32_t x, int32_t y)
    {
        return pl::FileType(rooms::room_file_name(level, x, y)) == 1;
    }
}

std::string room_state_file(const std::string& folder, int x, int y)
{
    return folder + "\\" + roomstate::room_state_name(x, y);
}

void save_game(Game& g)
{
    g.save_key = 1;

    // The state of the room the hero stands in goes to its files first, so that the copy
    // holds the chips taken here too.
    g.save2 = 1;
    g.load_f3_go = 1;
    write_room_state(g);
    g.load_f3_go = 0;

    // An earlier save cut short is finished (or undone) first; then the new copy is made, and
    // the new save stands once its text is written beside the save file.
    std::string why = settle_save();
    const std::array<int32_t, 6> values { g.old_level_X, g.old_level_Y, g.oldX, g.oldY, g.l, g.chip };
    bool saved = why.empty() && copy_chip_states_aside(g, why);
    if (saved && (!ensure_folder("save") || !vtext::write_values(kNextSave, values))) {
        why = pl::FileErrorText(pl::FileError());
        remove_if_there(kNewCopy);
        saved = false;
    }
    if (!saved) {
        // The saved-game flash would tell the player the opposite of what happened.
        g.save_key = 0;
        g.save_image = 0;
        tell(g, "Game not saved: " + why + "; the previous save is kept");
        return;
    }
    if (const std::string left = settle_save(); !left.empty())
        tell(g, "Game saved, but not yet in place: " + left + "; the next start puts it there");
}

void finish_cut_save(Game& g)
{
    if (const std::string why = settle_save(); !why.empty())
        tell(g, "The last save, cut short, is not finished: " + why);
}

bool restore_saved_game(Game& g)
{
    if (const std::string why = settle_save(); !why.empty()) {
        tell(g, "Saved game not restored: the last save, cut short, cannot be finished: " + why);
        return false;
    }
    vtext::Lines in;
    if (!vtext::read_own_lines(kSaveFile, in, 6))
        return false;
    if (!names_a_room(in.value(5), in.value(1), in.value(2))) {
        tell(g,
            "Saved game not restored: it names no room of level " + vtext::to_text(in.value(5)) + " ("
                + shown(rooms::room_file_name(in.value(5), in.value(1), in.value(2))) + " is missing)");
        return false;
    }
    g.old_level_X = in.value(1);
    g.old_level_Y = in.value(2);
    g.oldX = in.value(3);
    g.oldY = in.value(4);
    g.l = in.value(5);
    g.chip = in.value(6);
    g.line = in.line(6);
    if (g.sound == 1)
        pl::StopChannel(g.channel2);

    if (int failed = copy_save_to_chip_states(g); failed > 0)
        tell(g,
            std::to_string(failed)
                + " chip states of the saved game not restored: " + pl::FileErrorText(pl::FileError()));
    // The other two families start afresh, as in any new game; the chip files just restored
    // must not be reset by a chip reset still pending from a game left before its first frame.
    g.zatichka = 1;
    g.zatichka_2 = 0;
    // Nor may a write of the room the game left, still asked for when it was left, put that
    // room's cells into the restored files under the respawn room's name.
    g.save2 = 0;
    pend_game_start(g);
    return true;
}

} // namespace game
