// The falling and rising blocks' steps, which stand among the walker and gun steps of a cell's
// turn (game/enemies/walkers.cpp calls them at their places). Each works on the working copy.
#pragma once

namespace game {
struct Game;

// Block 73: room-entry removal of a block that has fallen before, trigger countdown, and the
// 8-pixel fall of any cell in state 1000.
void falling_block_73(Game& g);
// Blocks 190 and 191: room-entry removal and countdown reset, trigger countdown, and the
// 16-pixel fall (state 1001) or rise (state 1002) of any cell.
void blocks_190_191(Game& g);
// A block that hit the hero last frame is removed now.
void block_that_hit_the_hero(Game& g);
// Column snapshot, block parameters and the landing test.
void block_landing_test(Game& g);
// The ten-turn landing sequence: the block's own picture, then the debris, then nothing.
void block_landing_sequence(Game& g);

} // namespace game
