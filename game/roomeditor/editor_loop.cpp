// The in-game room editor: its frame step, the opening and closing of its larger display with
// the editor's own plane-4 strip, the loop of editor passes and the drawing of the room in it.
#include "common/room_file.h"
#include "game/roomeditor/roomeditor_rules.h"
#include "game/roomeditor/roomeditor_steps.h"
#include "game/base/kept_picture.h"
#include "game/base/keys.h"
#include "game/base/present.h"
#include "game/state/game.h"

#include <string>
#include <vector>

namespace game {

namespace {
    float sx(const Game& g, float x) { return x * g.zoom; }
    float sy(const Game& g, float y) { return y * g.zoom2; }

    // The labels of the room shown, under the display scale (the planes are drawn over them),
    // and below the room the editor's name and, while the room has no file, "net faila".
    void draw_labels(Game& g)
    {
        pl::DrawText("level_X", sx(g, 1), sy(g, 1));
        pl::DrawText(std::to_string(g.level_x), sx(g, 55), sy(g, 0));
        pl::DrawText("level_Y", sx(g, 1), sy(g, 10));
        pl::DrawText(std::to_string(g.level_y), sx(g, 55), sy(g, 10));
        pl::DrawText("level", sx(g, 1), sy(g, 20));
        pl::DrawText(std::to_string(g.l), sx(g, 55), sy(g, 20));
        pl::DrawText("Editor mode", sx(g, 1), sy(g, 384));
        if (pl::FileType(editor_room_file(g)) == 0)
            pl::DrawText("net faila", sx(g, 528), sy(g, 450));
        if (!g.save_failure.empty())
            pl::DrawText(g.save_failure, sx(g, 1), sy(g, 400));
    }

    // Every cell of every plane, whatever its value: the editor shows the room as stored, the
    // plane-3 objects only shifted sideways by where they stood when the editor opened.
    void draw_planes(Game& g)
    {
        for (int k = 1; k <= rooms::kCells; ++k) {
            const Cell& c = g.cells[static_cast<size_t>(k)];
            pl::DrawImage(g.tab, sx(g, static_cast<float>(g.a[static_cast<size_t>(rooms::cellColumn(k))])),
                sy(g, static_cast<float>(g.b[static_cast<size_t>(rooms::cellRow(k))])), c.f);
        }
        for (int k = 1; k <= rooms::kCells; ++k) {
            const Cell& c = g.cells[static_cast<size_t>(k)];
            pl::DrawImage(g.tab3, sx(g, static_cast<float>(g.a[static_cast<size_t>(rooms::cellColumn(k))])),
                sy(g, static_cast<float>(g.b[static_cast<size_t>(rooms::cellRow(k))])), c.f3);
        }
        for (int k = 1; k <= rooms::kCells; ++k) {
            const Cell& c = g.cells[static_cast<size_t>(k)];
            pl::DrawImage(g.tab4, sx(g, static_cast<float>(g.a[static_cast<size_t>(rooms::cellColumn(k))] + c.x)),
                sy(g, static_cast<float>(g.b[static_cast<size_t>(rooms::cellRow(k))])), c.f4);
        }
        for (int k = 1; k <= rooms::kCells; ++k) {
            const Cell& c = g.cells[static_cast<size_t>(k)];
            pl::DrawImage(g.tab5, sx(g, static_cast<float>(g.a[static_cast<size_t>(rooms::cellColumn(k))])),
                sy(g, static_cast<float>(g.b[static_cast<size_t>(rooms::cellRow(k))])), c.f5);
        }
    }

    void draw_grid(Game& g)
    {
        for (int k = 1; k <= rooms::kCells; ++k)
            pl::DrawImage(g.r, sx(g, static_cast<float>(g.a[static_cast<size_t>(rooms::cellColumn(k))])),
                sy(g, static_cast<float>(g.b[static_cast<size_t>(rooms::cellRow(k))])), 0);
    }

    // The four cell parameters of every cell as numbers, one under the other, 10 room pixels apart.
    void draw_values(Game& g)
    {
        for (int k = 1; k <= rooms::kCells; ++k) {
            const Cell& c = g.cells[static_cast<size_t>(k)];
            const float x = sx(g, static_cast<float>(g.a[static_cast<size_t>(rooms::cellColumn(k))]));
            const int top = g.b[static_cast<size_t>(rooms::cellRow(k))];
            pl::DrawText(std::to_string(c.t_y1), x, sy(g, static_cast<float>(top)));
            pl::DrawText(std::to_string(c.t_y2), x, sy(g, static_cast<float>(top + 10)));
            pl::DrawText(std::to_string(c.xs), x, sy(g, static_cast<float>(top + 20)));
            pl::DrawText(std::to_string(c.f4_time2), x, sy(g, static_cast<float>(top + 30)));
        }
    }

    // The room labels of step 8, at display pixels, with the respawn room beside the room shown.
    void draw_room_labels(Game& g)
    {
        pl::DrawText("level_X", 0, 0);
        pl::DrawText(std::to_string(g.level_x), 55, 0);
        pl::DrawText(std::to_string(g.old_level_X), 65, 0);
        pl::DrawText("level_Y", 0, 10);
        pl::DrawText(std::to_string(g.level_y), 55, 10);
        pl::DrawText(std::to_string(g.old_level_Y), 65, 10);
        pl::DrawText("level", 0, 20);
        pl::DrawText(std::to_string(g.l), 55, 20);
    }

    // The pointer picture of step 6, at the mouse.
    void draw_pointer(Game& g)
    {
        pl::DrawImage(g.ukazka, static_cast<float>(pl::MouseX()), static_cast<float>(pl::MouseY()), 0);
    }

    // Steps 2 to 5 draw onto a cleared back buffer a picture that depends only on what they read:
    // it is drawn once, kept, and copied back while nothing it shows has changed. A whole pass
    // adds only the pointer and the room labels to it: an idle editor, whose pass would present
    // the very picture the window shows, draws nothing and shows that frame again. The clear
    // that ends a pass is left to the next pass, since a copy of the room covers the whole back
    // buffer.
    struct Pictures {
        KeptPicture room;
        // What the window shows: the room's description, then the pointer and the room labels
        // (empty while it shows a picture drawn over an earlier one).
        std::vector<int32_t> shown, now;
        // The back buffer: black, due a clear not yet done, or drawn on since its last clear.
        enum { Cleared, ClearDue, Drawn } back = Drawn;
        int held = 0; // idle passes so far
    };
    constexpr int kPassesBetweenFullPresents = 60;
    Pictures pictures;

    void forget_pictures()
    {
        pictures.room.forget();
        pictures.shown.clear();
        pictures.back = Pictures::Drawn;
    }

    void settle_clear()
    {
        if (pictures.back == Pictures::ClearDue) {
            pl::Cls();
            pictures.back = Pictures::Cleared;
        }
    }

    // Everything a pass draws from: for steps 2 to 5 the room, its labels and whether its file
    // exists, the overlays, the pictures and the drawing state; then the pointer and the room
    // labels of step 8.
    void describe_pass(const Game& g)
    {
        std::vector<int32_t>& v = pictures.room.describe(g);
        for (int32_t i : { g.l, g.level_x, g.level_y, g.setka, g.teleport_cifri, g.tab, g.tab3, g.tab4, g.tab5, g.r,
                 pl::FileType(editor_room_file(g)) == 0 ? 1 : 0 })
            v.push_back(i);
        v.insert(v.end(), g.save_failure.begin(), g.save_failure.end());
        v.insert(v.end(), g.a.begin(), g.a.end());
        v.insert(v.end(), g.b.begin(), g.b.end());
        for (int k = 1; k <= rooms::kCells; ++k) {
            const Cell& c = g.cells[static_cast<size_t>(k)];
            for (int32_t i : { c.f, c.f3, c.f4, c.f5, c.x, c.t_y1, c.t_y2, c.xs, c.f4_time2 })
                v.push_back(i);
        }
        pictures.now = v;
        for (int32_t i : { g.ukazka, pl::MouseX(), pl::MouseY(), g.old_level_X, g.old_level_Y })
            pictures.now.push_back(i);
    }

    // The pass would present what the window shows.
    bool still()
    {
        return pictures.back == Pictures::ClearDue && pictures.room.matches() && pictures.now == pictures.shown;
    }

    // Steps 2 to 5.
    void draw_room(Game& g)
    {
        const bool black = pictures.back != Pictures::Drawn;
        if (black && pictures.room.show()) {
            pictures.back = Pictures::Drawn;
            return;
        }
        settle_clear();
        pictures.back = Pictures::Drawn;
        draw_labels(g); // 2
        draw_planes(g); // 3
        if (g.setka == 1)
            draw_grid(g); // 4
        if (g.teleport_cifri == 1)
            draw_values(g); // 5
        // Only a picture drawn onto a black back buffer stands for these values alone.
        if (black)
            pictures.room.keep();
        else
            pictures.room.forget();
    }

    void toggle(int32_t& flag)
    {
        flag += 1;
        if (flag > 1)
            flag = 0;
    }

    // Each opening and each closing reads its plane-4 strip afresh; the strip it replaces is
    // given back, so going in and out of the editor does not pile up pictures.
    void swap_plane4_strip(Game& g, const char* file)
    {
        const pl::Image replaced = g.tab5;
        g.tab5 = pl::LoadAnimImage(file, 48, 48, 0, 64);
        pl::FreeImage(replaced);
    }

    void open_editor(Game& g)
    {
        g.editor_load += 1;
        if (g.editor_load >= 2)
            g.editor_load = 2;
        if (g.editor_load == 1) {
            swap_plane4_strip(g, "PLAN4_editor.png");
            // Opening the larger display also drops the Left Shift and F4 that asked for it.
            pl::Graphics(2 * g.width, 2 * g.height + 96, g.depth, 60, 0);
            pl::SetScale(g.zoom, g.zoom2);
        }
        pl::Cls();
        forget_pictures();
        pictures.back = Pictures::Cleared;
    }

    void close_editor(Game& g)
    {
        g.editor = 0;
        swap_plane4_strip(g, "PLAN4.png");
        g.editor_load = 0;
        // Always the game's window again, whatever the game was shown in before.
        pl::Graphics(g.width, g.height, g.depth, 60, 0);
        pl::SetBlend(pl::ALPHABLEND);
        forget_pictures();
    }
}

std::string editor_room_file(const Game& g) { return rooms::room_file_name(g.l, g.level_x, g.level_y); }

void room_editor(Game& g)
{
    if (g.editor != 1)
        return;
    open_editor(g);
    load_room(g);
    for (;;) {
        // 1: keys. F4 counted here only marks the editor as closing; the query after the
        // present ends it.
        if (keys::once(keys::F4))
            g.editor = 0;
        if (keys::once(keys::Space)) {
            settle_clear();
            tile_palettes(g); // they end in the save; the pass is dropped
            forget_pictures();
            continue;
        }
        if (keys::once(keys::Digit0 + 1))
            toggle(g.setka);
        if (keys::once(keys::Digit0 + 2))
            toggle(g.teleport_cifri);
        if (keys::once(keys::Digit0 + 9))
            g.l -= 1;
        if (keys::once(keys::Digit0))
            g.l += 1;
        describe_pass(g);
        const bool idle = still();
        if (!idle) {
            draw_room(g); // 2 to 5
            draw_pointer(g); // 6, before the painting
        }
        paint_cells(g); // 6
        value_keys(g); // 7
        if (navigate(g)) { // 8: a new room is read and the pass dropped
            // The next pass draws over what this one drew: the room as it was when this pass
            // began, and the pointer.
            if (idle) {
                pictures.room.show();
                draw_pointer(g);
            }
            pictures.back = Pictures::Drawn;
            pictures.shown.clear();
            load_room(g);
            continue;
        }
        if (idle) {
            // 9: the window shows this pass already. Once a second the back buffer, which still
            // holds that picture, is presented in full all the same, so that a window resized
            // meanwhile shows it fitted to its new size again.
            if (++pictures.held % kPassesBetweenFullPresents == 0)
                present(-1);
            else
                present_again(-1);
        } else {
            draw_room_labels(g); // 8
            present(-1); // 9 (closing the window ends the game here as anywhere)
            // The window shows the pass's picture; the next pass clears the back buffer, unless
            // its copy of the room covers it.
            if (pictures.room.matches())
                pictures.shown = pictures.now;
            else
                pictures.shown.clear();
            pictures.back = Pictures::ClearDue;
        }
        if (keys::any(keys::F4))
            break;
    }
    close_editor(g);
}

} // namespace game
