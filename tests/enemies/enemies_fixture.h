// Tiny rooms built in code for the enemy and hazard tests: plane 1 drawn as rows of text, the
// other fields set per cell, the hero placed by hand, and the room run through the real room
// entry and cell passes, one frame at a time.
#pragma once

#include "game/state/game.h"

#include <initializer_list>
#include <memory>

namespace enemies_test {

class Room {
public:
    // A fresh game state holding an empty room: every plane-1 cell background, every enemy shot
    // parked, the hero out of the room, sound on, past the room-entry frame.
    Room();

    game::Game& g() { return *g_; }

    // Eight rows of 13 letters, top row first: '#' solid (0), anything else background (128).
    Room& plane1(std::initializer_list<const char*> rows);
    // Cell at row 1..8, column 1..13; its number.
    rooms::Cell& cell(int row, int column) { return g_->cells[rooms::cellIndex(row, column)]; }
    rooms::Cell& cell(int k) { return g_->cells[k]; }
    static int left(int column) { return 48 * (column - 1); }
    static int top(int row) { return 48 * (row - 1); }

    // The hero's picture and his own place both at (x, y), with picture `sprite`.
    Room& hero(int x, int y, int sprite = 1);

    // The frame that enters the room: per-room reset, room-entry set-up, one cell pass on the
    // room-entry frame (time 0), as the frame loop runs them.
    Room& enter();
    // One later frame: time counts up, one cell pass.
    Room& pass();
    Room& passes(int n);

private:
    std::unique_ptr<game::Game> g_;
};

} // namespace enemies_test
