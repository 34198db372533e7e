// The four tile palettes of the editor, in which the brushes are picked: each shows its plane's
// strip in rows of 25 and picks while its own button (or, for plane 4, R) is held. Space moves
// on to the next palette, and after the fourth the room is saved.
#include "game/roomeditor/roomeditor_rules.h"
#include "game/base/keys.h"
#include "game/base/present.h"
#include "game/state/game.h"

#include <string>

namespace game {

namespace {
    enum class Pick { Left, Right, Middle, KeyR };

    struct Palette {
        pl::Image Game::*strip;
        int rows;
        int last_frame; // cells past it repeat it
        Pick pick;
        int32_t Game::*brush;
    };

    const Palette kPalettes[] = {
        { &Game::tab, 18, 431, Pick::Left, &Game::tabf },
        { &Game::tab3, 17, 383, Pick::Right, &Game::tabf3 },
        { &Game::tab4, 17, 383, Pick::Middle, &Game::tabf4 },
        { &Game::tab5, 17, 63, Pick::KeyR, &Game::tabf5 },
    };
    constexpr int kColumns = 25;

    bool pick_held(Pick pick)
    {
        switch (pick) {
        case Pick::Left:
            return pl::MouseDown(1) == 1;
        case Pick::Right:
            return pl::MouseDown(2) == 1;
        case Pick::Middle:
            return pl::MouseDown(3) == 1;
        case Pick::KeyR:
            return pl::KeyDown(editor_keys::R) == 1;
        }
        return false;
    }

    // Presses of the pick's button or key since it was last asked.
    bool pick_pressed(Pick pick)
    {
        switch (pick) {
        case Pick::Left:
            return pl::MouseHit(1) > 0;
        case Pick::Right:
            return pl::MouseHit(2) > 0;
        case Pick::Middle:
            return pl::MouseHit(3) > 0;
        case Pick::KeyR:
            return pl::KeyHit(editor_keys::R) > 0;
        }
        return false;
    }

    void run_palette(Game& g, const Palette& p)
    {
        pick_pressed(p.pick); // presses made before the palette opened pick nothing in it
        for (;;) {
            // A press seen since the last pass picks as a held button does: a quick click,
            // pressed and let go between two passes, is never seen held.
            const bool pick = pick_held(p.pick) || pick_pressed(p.pick);
            int k3 = 0;
            for (int k2 = 0; k2 < p.rows; ++k2) {
                for (int k = 0; k < kColumns; ++k) {
                    const float x = static_cast<float>(k * 48) * g.zoom;
                    const float y = static_cast<float>(k2 * 48) * g.zoom2;
                    pl::DrawImage(g.*p.strip, x, y, k3);
                    if (g.setka == 1)
                        pl::DrawImage(g.r, x, y, 0);
                    // Strictly inside the cell: a pointer on the line between two picks nothing.
                    const float mx = static_cast<float>(pl::MouseX());
                    const float my = static_cast<float>(pl::MouseY());
                    if (pick && mx > x && mx < static_cast<float>(k * 48 + 48) * g.zoom && my > y
                        && my < static_cast<float>(k2 * 48 + 48) * g.zoom2)
                        g.*p.brush = k3;
                    if (k3 < p.last_frame)
                        k3 += 1;
                }
            }
            pl::DrawText(std::to_string(g.*p.brush), 336 * g.zoom, 336 * g.zoom2);
            pl::DrawImage(g.ukazka, static_cast<float>(pl::MouseX()), static_cast<float>(pl::MouseY()), 0);
            if (keys::once(keys::Space))
                return; // not presented: the next palette draws over it
            present(-1);
            pl::Cls();
        }
    }
}

void tile_palettes(Game& g)
{
    for (const Palette& p : kPalettes)
        run_palette(g, p);
    save_room(g);
}

} // namespace game
