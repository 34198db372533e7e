// What the player must know of a file that could not be written or read (a save that was not
// made, a room state not kept): told in a short line of words at the foot of the screen for a
// few seconds, while play goes on. Standard error hears it too. Paths in the words are shown as
// this system writes them (pl::ShownPath).
#pragma once

#include <string>

namespace game {
struct Game;

// Tells `words` from the next drawn frame on, under what is told already (the same words told
// again only start their time anew): each failure of a frame is seen.
void tell(Game& g, const std::string& words);
// Draws what is being told, if anything, and counts its time down; once a frame.
void draw_notice(Game& g);
// The words for a write that failed: `what` then why, from the file layer's last failure.
std::string not_written(const std::string& what);

} // namespace game
