// The enemy and hazard rules that run inside the cell pass, for the current cell's working copy.
// The cell pass calls each group at its place in a cell's turn, in this order, after the hero
// shots have met the cell's walls, blocks and objects and before the cell's enemy shot meets the
// walls and the hero meets the solid cells.
#pragma once

namespace game {
struct Game;

// Walker direction class; full-cell, half-cell and two-way patrol markers; flyer path ends.
void patrol_markers(Game& g);

// Picture of the cell's enemy shot; cell animation sequences and the per-turn counters
// (animation timer, fire counter).
void shot_pictures_and_animations(Game& g);

// Walkers, flyer, fixed guns and enemy shot motion, interleaved with the falling and rising
// blocks and their landing.
void walkers_guns_and_blocks(Game& g);

// Timed emitters and vertical guns.
void emitters_and_vertical_guns(Game& g);

// Box and impact offset of the cell's enemy shot from its picture (npcx1 .. npyd, read by the
// wall test after this group); the enemy shot against the hero and the contact hazards (only
// while time > 0); the object's fate applied.
void enemy_shots_and_hazards(Game& g);

} // namespace game
