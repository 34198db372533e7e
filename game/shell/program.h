// The game program: start-up, then the screens (loading, title, play, next level, ending)
// until the program ends (pl::End, which throws pl::ProgramEnd).
#pragma once

namespace game {
struct Game;

// Runs the program on a fresh state; returns only by pl::ProgramEnd.
void run_game(Game& g);

} // namespace game
