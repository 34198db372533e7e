// The screens of the game and the steps between them. Each screen runs its own loop and
// returns the screen that comes next; run_game (program.cpp) joins them. A screen that ends
// the program calls pl::End.
#pragma once

#include "game/base/present.h"

namespace game {
struct Game;

enum class Screen {
    Loading, // loading screen: into play after a level start, else to the title
    Title, // title screen and options
    Play, // the game loop, entered at its loop test
    NextLevel, // after a level exit
    Ending, // after the exit of an episode's last level
};

// Once per run, before any screen: display, drawing state, pictures, sounds, channels, start
// values. Stops the program (exit status 1) when a picture or sound cannot be loaded.
void start_up(Game& g);

Screen loading_screen(Game& g);
Screen title_screen(Game& g);
Screen play(Game& g);
Screen next_level_screen(Game& g);
Screen ending_screen(Game& g);

// The start point of level l (built in for levels 0 to 7, read from the level's start-point
// file for the others), then the pending game start of the loading screen.
void start_point(Game& g);
// The last step of the start point: a game start is pending, the room is to be read.
void pend_game_start(Game& g);
// At the end of the loading screen with a game start pending: the room of the respawn point.
void level_start(Game& g);
// After every loading screen: the hero waits off screen for his arrival at the respawn point.
void run_reset(Game& g);
} // namespace game
