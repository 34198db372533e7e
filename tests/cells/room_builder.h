// Tiny rooms built in code for the cell pass tests: plane 1 drawn as rows of text, the other
// fields set per cell, the hero placed by position and facing.
#pragma once

#include "game/cells/cell_steps.h"
#include "game/state/game.h"

#include <initializer_list>
#include <memory>
#include <string>

namespace cells_test {

// Plane-1 letters: '.' background (128), '#' solid (0), '[' edge tile with its thin wall at the
// left edge (8), ']' edge tile with its thin wall at the right edge (7), 'h' half-block tile (159).
int plane1Value(char c);

class Room {
public:
    // A fresh game state holding an empty room: every plane-1 cell background, every enemy shot
    // parked, as a room is after its entry.
    Room();

    game::Game& g() { return *g_; }
    const game::Game& g() const { return *g_; }

    // Eight rows of 13 letters, top row first.
    Room& plane1(std::initializer_list<const char*> rows);
    // Cell at row 1..8, column 1..13.
    rooms::Cell& cell(int row, int column) { return g_->cells[rooms::cellIndex(row, column)]; }
    static int left(int column) { return 48 * (column - 1); }
    static int top(int row) { return 48 * (row - 1); }

    // The hero's picture at (x, y), standing there since the last frame; facing 1 left, 2 right.
    Room& hero(int x, int y, int facing = 2);

    // One cell pass, as the frame runs it: the standing flag cleared first.
    Room& pass();

private:
    std::unique_ptr<game::Game> g_;
};

} // namespace cells_test
