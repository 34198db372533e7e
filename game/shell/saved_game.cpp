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
#include <vector>

namespace game {

namespace {
    const char* const kSaveFile = "save\\qv.txt";
    const char* const kChipStates = "level_zatichki2";
    const char* const kSaveCopy = "level_zatichki_save";
    // The rooms whose state files the resets, the save and the restore cover.
    constexpr int kRoomsX = roomstate::kResetMaxX + 1, kRoomsY = roomstate::kResetMaxY + 1;

    bool ensure_folder(const std::string& folder) { return pl::FileType(folder) == 2 || pl::CreateDir(folder); }

    // The new save copy is made whole in a folder of its own beside the old one, on the disk,
    // before it takes the old one's place: a save that fails half way (a full disk) leaves the
    // previous saved game as it was. The copy mirrors the chip files: a room without a chip file
    // has no copy either, so that F3 never brings back the chips of an older save. The folder
    // comes back empty ("") when anything failed.
    std::string copy_chip_states_aside(std::string& why)
    {
        const std::string fresh = pl::MakeFolderBeside(kSaveCopy);
        if (fresh.empty()) {
            why = pl::FileErrorText(pl::FileError());
            return {};
        }
        int failed = 0;
        const pl::WriteBatch batch;
        for (int x = 0; x < kRoomsX && failed == 0; ++x) {
            for (int y = 0; y < kRoomsY && failed == 0; ++y) {
                const std::string from = room_state_file(kChipStates, x, y);
                if (pl::FileType(from) == 1 && !pl::CopyFile(from, fresh + "/" + roomstate::room_state_name(x, y)))
                    ++failed;
            }
        }
        if (failed > 0) {
            why = pl::FileErrorText(pl::FileError());
            pl::RemoveFolder(fresh);
            return {};
        }
        return fresh;
    }

    // The whole of a small file; false when it cannot be read or is larger than a room state
    // could sensibly be.
    bool read_small(const std::string& path, std::string& out)
    {
        out.clear();
        const pl::Stream s = pl::ReadFile(path);
        if (s == 0)
            return false;
        char buf[4096];
        size_t n = 0;
        while (out.size() <= 65536 && (n = pl::ReadBytes(s, buf, sizeof buf)) > 0)
            out.append(buf, n);
        pl::CloseFile(s);
        return out.size() <= 65536;
    }

    // Makes the chip file hold `text`; a file that holds it already is left as it is (most rooms
    // of a restore hold what they held). `wrote` says whether the file was written.
    bool put_chip_state(const std::string& to, const std::string& text, bool& wrote)
    {
        std::string now;
        wrote = false;
        if (read_small(to, now) && now == text)
            return true;
        wrote = true;
        return pl::WriteFileAtomic(to, text, pl::Sync::None);
    }

    // Every room of the range gets the chip state the save holds; a room the save has no copy
    // of had no chips taken. The save copy is listed once; the rooms it has no copy of are
    // zeroed as the chip resets zero them, so that the files the game already knows to hold
    // zeros cost next to nothing. All of them reach the disk before the game goes on.
    int copy_save_to_chip_states(Game& g)
    {
        constexpr int kAll = kRoomsX * kRoomsY;
        if (!ensure_folder(kChipStates))
            return kAll;
        std::vector<std::string> copies(kAll);
        if (pl::FileType(kSaveCopy) == 2 && !roomstate::room_files(kSaveCopy, copies))
            return kAll;
        int failed = 0;
        std::vector<uint8_t> from_copy(kAll, 0);
        {
            const pl::WriteBatch batch;
            for (int x = 0; x < kRoomsX; ++x) {
                for (int y = 0; y < kRoomsY; ++y) {
                    const size_t i = static_cast<size_t>(roomstate::room_index(x, y));
                    if (copies[i].empty())
                        continue;
                    const std::string from = std::string(kSaveCopy) + "\\" + copies[i];
                    if (pl::FileType(from) != 1)
                        continue; // not a file: no copy
                    from_copy[i] = 1;
                    const std::string to = room_state_file(kChipStates, x, y);
                    std::string text;
                    bool wrote = true;
                    bool ok;
                    if (read_small(from, text))
                        ok = put_chip_state(to, text, wrote);
                    else
                        ok = pl::CopyFile(from, to);
                    if (wrote)
                        g.known_zero2.forget(x, y);
                    if (!ok)
                        ++failed;
                }
            }
        }
        failed += roomstate::zero_folder(kChipStates, g.known_zero2, &from_copy).failed;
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

    // The new copy is made first, then the save file, then the copy takes the old one's place:
    // until then the previous saved game is whole; if the save file fails the copy goes.
    std::string why;
    const std::string fresh = copy_chip_states_aside(why);
    const std::array<int32_t, 6> values { g.old_level_X, g.old_level_Y, g.oldX, g.oldY, g.l, g.chip };
    bool saved = !fresh.empty();
    if (saved && (!ensure_folder("save") || !pl::SwapFolders(fresh, kSaveCopy))) {
        why = pl::FileErrorText(pl::FileError());
        saved = false;
    } else if (saved && !vtext::write_values(kSaveFile, values)) {
        // The old copy goes back in place, beside the old save file it belongs to.
        why = pl::FileErrorText(pl::FileError());
        pl::SwapFolders(fresh, kSaveCopy);
        saved = false;
    }
    if (!saved) {
        if (!fresh.empty())
            pl::RemoveFolder(fresh);
        // The saved-game flash would tell the player the opposite of what happened.
        g.save_key = 0;
        g.save_image = 0;
        tell(g, "Game not saved: " + why + "; the previous save is kept");
        return;
    }
    // What stands in `fresh` now is the previous copy.
    pl::RemoveFolder(fresh);
}

bool restore_saved_game(Game& g)
{
    vtext::Lines in;
    if (!vtext::read_lines(kSaveFile, in, 6))
        return false;
    if (!names_a_room(in.value(5), in.value(1), in.value(2))) {
        tell(g,
            "Saved game not restored: it names no room of level " + vtext::to_text(in.value(5)) + " ("
                + rooms::room_file_name(in.value(5), in.value(1), in.value(2)) + " is missing)");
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
