// Showing a finished frame, for every screen of the game and for the room editor alike.
#pragma once

namespace game {

// Present the back buffer (and end the program when the window has been closed).
void present(int sync);
// The frame last presented shown once more, paced like present (the back buffer is left as it
// is): for a screen whose picture has not changed since.
void present_again(int sync);

} // namespace game
