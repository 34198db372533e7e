// The notice line: drawn over the play screen's foot, in the game's own 640 by 480 space.
#include "game/base/notice.h"

#include "game/state/game.h"
#include "platform/platform.h"

#include <cstdio>

namespace game {

namespace {
    constexpr int32_t kNoticeFrames = 150; // six seconds at the default speed
    constexpr size_t kMostShown = 5; // lines of notices at once; the oldest make room
    constexpr int kLineStep = 14; // from one line to the one above it
}

void tell(Game& g, const std::string& words)
{
    std::fprintf(stderr, "quorvin: %s\n", words.c_str());
    g.notice = words;
    g.notice_time = kNoticeFrames;
    std::erase_if(g.notices, [&](const ShellVars::Told& t) { return t.words == words; });
    g.notices.push_back({ words, kNoticeFrames });
    if (g.notices.size() > kMostShown)
        g.notices.erase(g.notices.begin());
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
    // The newest at the foot, the older ones above it; dark under light, so that the words read
    // over any room.
    int y = 460;
    for (auto t = g.notices.rbegin(); t != g.notices.rend(); ++t, y -= kLineStep) {
        pl::SetColor(0, 0, 0);
        pl::DrawText(t->words, 9, static_cast<float>(y + 1));
        pl::SetColor(255, 230, 90);
        pl::DrawText(t->words, 8, static_cast<float>(y));
    }
    for (ShellVars::Told& t : g.notices)
        t.time -= 1;
    std::erase_if(g.notices, [](const ShellVars::Told& t) { return t.time <= 0; });
    pl::SetColor(r, gr, b);
    pl::SetAlpha(alpha);
    pl::SetScale(sx, sy);
    pl::SetOrigin(ox, oy);
    if (g.notice_time == 0)
        g.notice.clear();
}

std::string not_written(const std::string& what) { return what + ": " + pl::FileErrorText(pl::FileError()); }

} // namespace game
