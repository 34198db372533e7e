// A picture that a screen draws onto a cleared back buffer from a few values alone (the title's
// pictures and items, the in-game editor's room): drawn once, kept, and copied back whole while
// those values stay the same, instead of being drawn anew sixty times a second.
#pragma once

#include "platform/platform.h"

#include <cstdint>
#include <vector>

namespace game {
struct Game;

class KeptPicture {
public:
    // Starts the description of what the picture would be drawn from now with what a drawing
    // depends on besides its own values (the display scale pair, the drawing scale, origin,
    // colour, alpha and blend, and the display size); the screen appends its own values.
    std::vector<int32_t>& describe(const Game& g);
    // The kept picture was drawn from the description last made.
    bool matches() const { return kept_ != 0 && now_ == shown_; }
    // When it matches: copies the kept picture over the whole back buffer and sets the drawing
    // state its drawing left. False, with nothing done, otherwise.
    bool show();
    // Keeps the back buffer, just drawn from the description onto a cleared one, with the
    // drawing state the drawing left.
    void keep();
    // Drops the kept picture: what was drawn stands for more than the description (it was drawn
    // over an earlier picture), or the display goes.
    void forget();

private:
    std::vector<int32_t> shown_, now_;
    pl::Pixmap kept_ = 0;
    float scaleX_ = 1, scaleY_ = 1, originX_ = 0, originY_ = 0, alpha_ = 1;
    int r_ = 255, g_ = 255, b_ = 255, blend_ = pl::MASKBLEND;
};

} // namespace game
