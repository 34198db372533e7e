// F2 saves the respawn point, the level and the chips, and copies the chip room-state files of
// every room of the reset range into the save folder; F3 on the title brings them back.
#include "game/shell/saved_game.h"
#include "common/value_text.h"
#include "game/rooms/room_steps.h"
#include "game/rooms/state_folder.h"
#include "game/shell/screens.h"
#include "game/state/game.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace game {

namespace {
    const char* const kSaveFile = "save\\qv.txt";
    const char* const kChipStates = "level_zatichki2";
    const char* const kSaveCopy = "level_zatichki_save";
    // The rooms whose state files the resets, the save and the restore cover.
    constexpr int kRoomsX = roomstate::kResetMaxX + 1, kRoomsY = roomstate::kResetMaxY + 1;

    bool ensure_folder(const std::string& folder) { return pl::FileType(folder) == 2 || pl::CreateDir(folder); }

    // The save copy mirrors the chip files: a room without a chip file has no copy either, so
    // that F3 never brings back the chips of an older save.
    int copy_chip_states_to_save()
    {
        const pl::WriteBatch batch;
        int failed = 0;
        if (!ensure_folder(kSaveCopy))
            return kRoomsX * kRoomsY;
        for (int x = 0; x < kRoomsX; ++x) {
            for (int y = 0; y < kRoomsY; ++y) {
                const std::string from = room_state_file(kChipStates, x, y);
                const std::string to = room_state_file(kSaveCopy, x, y);
                if (pl::FileType(from) == 1) {
                    if (!pl::CopyFile(from, to))
                        ++failed;
                } else if (pl::FileType(to) == 1) {
                    pl::DeleteFile(to);
                }
            }
        }
        return failed;
    }

    // A room state of 104 zero lines.
    bool write_no_chips_taken(const std::string& path)
    {
        static const std::array<int32_t, 104> zeros {};
        return pl::WriteFileAtomic(path, vtext::lines_text(zeros), pl::Sync::None);
    }

    // Every room of the range gets the chip state the save holds; a room the save has no copy
    // of had no chips taken.
    int copy_save_to_chip_states()
    {
        const pl::WriteBatch batch;
        int failed = 0;
        if (!ensure_folder(kChipStates))
            return kRoomsX * kRoomsY;
        for (int x = 0; x < kRoomsX; ++x) {
            for (int y = 0; y < kRoomsY; ++y) {
                const std::string from = room_state_file(kSaveCopy, x, y);
                const std::string to = room_state_file(kChipStates, x, y);
                const bool ok = pl::FileType(from) == 1 ? pl::CopyFile(from, to) : write_no_chips_taken(to);
                if (!ok)
                    ++failed;
            }
        }
        return failed;
    }
}

std::string room_state_file(const std::string& folder, int x, int y)
{
    return folder + "\\" + roomstate::room_state_name(x, y);
}

void save_game(Game& g)
{
    g.save_key = 1;

    const std::array<int32_t, 6> values { g.old_level_X, g.old_level_Y, g.oldX, g.oldY, g.l, g.chip };
    const bool saved = ensure_folder("save") && vtext::write_values(kSaveFile, values);
    if (!saved)
        std::fprintf(stderr, "quorvin: could not write %s; the previous saved game is kept\n", kSaveFile);

    // The state of the room the hero stands in goes to its files first, so that the copy
    // holds the chips taken here too.
    g.save2 = 1;
    g.load_f3_go = 1;
    write_room_state(g);
    g.load_f3_go = 0;

    if (!saved)
        return;
    if (int failed = copy_chip_states_to_save(); failed > 0)
        std::fprintf(stderr, "quorvin: could not copy %d room-state files into %s\\\n", failed, kSaveCopy);
}

bool restore_saved_game(Game& g)
{
    vtext::Lines in;
    if (!vtext::read_lines(kSaveFile, in, 6))
        return false;
    g.old_level_X = in.value(1);
    g.old_level_Y = in.value(2);
    g.oldX = in.value(3);
    g.oldY = in.value(4);
    g.l = in.value(5);
    g.chip = in.value(6);
    g.line = in.line(6);
    if (g.sound == 1)
        pl::StopChannel(g.channel2);

    if (int failed = copy_save_to_chip_states(); failed > 0)
        std::fprintf(stderr, "quorvin: could not restore %d room-state files into %s\\\n", failed, kChipStates);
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
