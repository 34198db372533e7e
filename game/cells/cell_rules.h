// The rule groups of one cell's turn that belong to the cell pass itself, in the order the turn
// runs them (the enemy and hazard groups between them are in game/enemies/enemy_rules.h). Each
// works on the working copy of the current cell, at the loop position g.i (top), g.i2 (left).
#pragma once

#include "game/state/cell_effects.h"

namespace game {

// The pass's named constants and the cell origins, assigned at the start of every pass.
void assign_cell_pass_constants(Game& g);

// Hero shots: hit boxes and explosion offsets of the five slots from their pictures.
void shot_boxes_from_pictures(Game& g);
// Destructible-block margins; hit band of the cell's object.
void block_margins_and_object_band(Game& g);
// Invisible-box band of the cell, from its t_y1.
void invisible_box_band(Game& g);
// Hero shots against the cell's solid tile, then against its invisible box.
void shots_against_walls(Game& g);
// Pending hits on the cell's block and object resolved; the object's fate chosen.
void resolve_pending_hits(Game& g);
// Hero shots against the cell's destructible block and object: new pending hits, then the
// weapon-4 kill explosions.
void shots_against_blocks_and_objects(Game& g);

// The cell's enemy shot against every solid tile of the room.
void enemy_shot_against_walls(Game& g);

// The hero against the solid shapes of the cell (floors, ceilings, walls, steps, bridges,
// platforms, invisible boxes). k is the cell's number.
void hero_against_solid_cells(Game& g, int k);

// Checkpoints, exits, teleporters, pick-ups, the end of an enemy shot's impact, the snowflake,
// the draw pass and the darkness of level 15. k is the cell's number.
void cell_triggers(Game& g, int k);

} // namespace game
