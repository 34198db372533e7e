// The kept pictures of the screens (kept_picture.h).
#include "game/base/kept_picture.h"
#include "game/state/game.h"

#include <bit>

namespace game {

// Each float is stored by its bit pattern, so matches() compares descriptions exactly; the vector
// returned is now_ itself, which the screen extends before calling matches().
std::vector<int32_t>& KeptPicture::describe(const Game& g)
{
    std::vector<int32_t>& v = now_;
    v.clear();
    float sx, sy, ox, oy;
    int r, gr, b;
    pl::GetScale(sx, sy);
    pl::GetOrigin(ox, oy);
    pl::GetColor(r, gr, b);
    for (float f : { g.zoom, g.zoom2, sx, sy, ox, oy, pl::GetAlpha() })
        v.push_back(std::bit_cast<int32_t>(f));
    for (int32_t i : { r, gr, b, pl::GetBlend(), pl::GraphicsWidth(), pl::GraphicsHeight() })
        v.push_back(i);
    return v;
}

bool KeptPicture::show()
{
    if (!matches())
        return false;
    // The saved drawing state is restored after the copy, so later drawing goes on as it would
    // after a fresh draw.
    pl::DrawPixmap(kept_, 0, 0);
    pl::SetScale(scaleX_, scaleY_);
    pl::SetOrigin(originX_, originY_);
    pl::SetAlpha(alpha_);
    pl::SetColor(r_, g_, b_);
    pl::SetBlend(blend_);
    return true;
}

void KeptPicture::keep()
{
    pl::FreePixmap(kept_);
    kept_ = pl::GrabPixmap(0, 0, pl::GraphicsWidth(), pl::GraphicsHeight());
    // Records the latest describe() result as what this picture was drawn from.
    shown_ = now_;
    pl::GetScale(scaleX_, scaleY_);
    pl::GetOrigin(originX_, originY_);
    alpha_ = pl::GetAlpha();
    pl::GetColor(r_, g_, b_);
    blend_ = pl::GetBlend();
}

void KeptPicture::forget()
{
    pl::FreePixmap(kept_);
    // A zero pixmap makes matches() false until the next keep().
    kept_ = 0;
    shown_.clear();
}

} // namespace game
