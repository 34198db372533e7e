// The quit prompts: drawn over the screen, and holding the screen once they have been shown
// for a few passes. While one holds, each poll handles the window's events and shows the frame
// last presented once more, one frame at a time, so the window stays alive.
#pragma once

#include "platform/platform.h"

#include <cstdint>

namespace game {
struct Game;

// One wait of a prompt that holds its screen.
void hold_prompt_frame();

// One pass of a prompt: the grid over the screen, the prompt's picture at (x, 200), and the pass
// counted in `shown`. From the second pass on the prompt holds the screen: false before that,
// else true after one wait of the held screen.
bool draw_prompt(Game& g, pl::Image picture, float x, int32_t& shown);

// The quit prompt of the title and next-level screens (quit2 open, counted in quit_time2).
// Returns when the prompt is closed or has not been shown long enough to hold the screen;
// Y (and on the title a new ESC press) ends the program.
enum class PromptOf { Title, NextLevel };
void title_quit_prompt(Game& g, PromptOf screen);

} // namespace game
