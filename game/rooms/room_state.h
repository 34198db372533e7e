// The room-state files: what the hero changed in a room (items, blocks, objects, chips), three
// families of 104 lines per room, shared by all levels:
//   level_zatichki\x<X>y<Y>.txt   zatichka   (item gone, pending hits)
//   level_zatichki2\x<X>y<Y>.txt  zatichka2  (chip taken)
//   level_zatichki3\x<X>y<Y>.txt  zatichka3  (fate of the plane-3 object)
#pragma once

#include "game/rooms/state_folder.h"

#include <cstdint>
#include <string>

namespace game {
struct Game;

extern const char* const kStateFolder1;
extern const char* const kStateFolder2;
extern const char* const kStateFolder3;

// "<folder>\x<X>y<Y>.txt"
std::string room_state_path(const char* folder, int32_t x, int32_t y);

// Writes the three files of room (level_x, level_y) from the cells (save2 = 1), creating a
// missing folder; a write that still fails is told in the window's notice line (and on
// standard error). Sets save2 = 0.
void room_state_writer(Game& g);
// Reads the three files of the current room into the cells. A file that is missing (or is a
// folder, a link, or unreadable) reads as a room with that family all zero, so the room left
// never lends its state to this one; what is there and is not read is told.
void room_state_loader(Game& g);
// The resets of the room-state files over X 0..35, Y 0..25: zatichka = 1 the first and third
// families, zatichka_2 = 1 the second. Only files change; the cells keep their values.
void room_state_resets(Game& g);

} // namespace game
