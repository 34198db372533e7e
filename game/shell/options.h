// The options shared by the title screen and the in-game keys: the screen-mode table (display
// scale pairs), the speed table and the switch between window and full screen.
#pragma once

namespace game {
struct Game;

constexpr int kScreenModes = 9; // screen modes 0 to 8; mode 7 is the free scale
// zoom and zoom2 from the screen mode; mode 7 (and any value outside the table) keeps the pair.
void apply_screen_mode(Game& g);
// The title's "Speed" item: delay2 one step on, and the milliseconds slept per play frame.
void step_title_speed(Game& g);

enum class DisplayScale { WindowOnly, Both };
// Acts on the full_screen requests 1 (open full screen, then 2) and 3 (open a window, then 0).
// Re-opening the display starts the drawing state afresh, so alpha blending is set again, and
// the scale where asked.
void switch_display(Game& g, DisplayScale rescale);

} // namespace game
