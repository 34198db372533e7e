// The shell's own steps of a game frame: the in-game system and option keys with the save and
// its flash (step 19), the developer keys (21), the free-scale keys and the text overlay (22)
// and the developer kill key (23).
#pragma once

namespace game {
struct Game;

void ingame_keys(Game& g);
void developer_keys(Game& g);
void free_scale_keys(Game& g);
void text_overlay(Game& g);
void developer_kill_key(Game& g);

// Plane 1 in grey (frames 0 to 383; the last frames keep their colours), once per run.
void turn_plane1_grey(Game& g);

} // namespace game
