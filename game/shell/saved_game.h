// The saved game: the save file "save\qv.txt" (respawn point, level, chips) and the save copy
// of the chip room-state files in "level_zatichki_save\".
#pragma once

#include <string>

namespace game {
struct Game;

// F2 in play: writes the save file, the current room's state, and the save copy.
void save_game(Game& g);
// At the start of the game: a save cut short by the end of the program is finished if it was
// made, or what it left is thrown away.
void finish_cut_save(Game& g);
// F3 on the title screen: false (and nothing changed) when there is no save file; otherwise the
// respawn point, level, chips and chip room-state files come back and a game start is pending.
bool restore_saved_game(Game& g);

// "<folder>\x<X>y<Y>.txt", the name of a room's state file in one of the state folders.
std::string room_state_file(const std::string& folder, int x, int y);

} // namespace game
