// The notice line: drawn over the play screen's foot, in the game's own 640 by 480 space.
#include "game/base/notice.h"

#include "game/state/game.h"
#include "platform/platform.h"

#include <cstdio>

namespace game {

namespace {
    constexpr int32_t kNoticeFrames = 150; // six seconds at the default speed
}

void tell(Game& g, const std::string& words)
{
    std::fprintf(stderr, "quorvin: %s\n", words.c_str());
    g.notice = words;
    g.notice_time = kNoticeFrames;
}

void draw_notice(Game& g)
{
    if (g.notice_time <= 0)
        return;
    g.notice_time -= 1;
    float ox = 0, oy = 0, sx = 1, sy = 1;
    int r = 0, gr = 0, b = 0;
    pl::GetOrigin(ox, oy);
    pl::GetScale(sx, sy);
    pl::GetColor(r, gr, b);
    const float alpha = pl::GetAlpha();
    pl::SetOrigin(0, 0);
    pl::SetScale(g.zoom, g.zoom2);
    pl::SetAlpha(1);
    // Dark under light, so that the words read over any room.
    pl::SetColor(0, 0, 0);
    pl::DrawText(g.notice, 9, 461);
    pl::SetColor(255, 230, 90);
    pl::DrawText(g.notice, 8, 460);
    pl::SetColor(r, gr, b);
    pl::SetAlpha(alpha);
    pl::SetScale(sx, sy);
    pl::SetOrigin(ox, oy);
    if (g.notice_time == 0)
        g.notice.clear();
}

std::string not_written(const std::string& what) { return what + ": " + pl::FileErrorText(pl::FileError()); }

} // namespace game
