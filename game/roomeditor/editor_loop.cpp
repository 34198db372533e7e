// The in-game room editor: its frame step, the opening and closing of its larger display with
// the editor's own plane-4 strip, the loop of editor passes and the drawing of the room in it.
#include "common/room_file.h"
#include "game/roomeditor/roomeditor_rules.h"
#include "game/roomeditor/roomeditor_steps.h"
#include "game/shell/keys.h"
#include "game/shell/screens.h"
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

    // Steps 2 to 5 draw onto a cleared back buffer a picture that depends only on what they read:
    // an idle editor would draw the same one every pass, sixty times a second. It is drawn once,
    // kept, and copied back while nothing it shows has changed; the clear that ends a pass is
    // left to the next pass, since the copy covers the whole back buffer.
    struct RoomPicture {
        std::vector<int32_t> shown; // what the kept picture was drawn from
        std::vector<int32_t> now;
        pl::Pixmap kept = 0;
        // The back buffer: black, due a clear not yet done, or drawn on since its last clear.
        enum { Cleared, ClearDue, Drawn } back = Drawn;
    };
    RoomPicture picture;

    void forget_picture()
    {
        pl::FreePixmap(picture.kept);
        picture = RoomPicture {};
    }

    void settle_clear()
    {
        if (picture.back == RoomPicture::ClearDue) {
            pl::Cls();
            picture.back = RoomPicture::Cleared;
        }
    }

    // Everything steps 2 to 5 read: the room, its labels and whether its file exists, the
    // overlays, the pictures and the drawing state.
    void describe_room(const Game& g, std::vector<int32_t>& v)
    {
        v.clear();
        append_drawing_state(g, v);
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
    }

    // Steps 2 to 5. While the draws are logged, each pass draws in full, so that the log shows it.
    void draw_room(Game& g)
    {
        const bool black = picture.back != RoomPicture::Drawn && !pl::test::RecordingDraws();
        describe_room(g, picture.now);
        if (black && picture.kept && picture.now == picture.shown) {
            pl::DrawPixmap(picture.kept, 0, 0);
            picture.back = RoomPicture::Drawn;
            return;
        }
        settle_clear();
        draw_labels(g); // 2
        draw_planes(g); // 3
        if (g.setka == 1)
            draw_grid(g); // 4
        if (g.teleport_cifri == 1)
            draw_values(g); // 5
        pl::FreePixmap(picture.kept);
        picture.kept = 0;
        // Only a picture drawn onto a black back buffer stands for these values alone.
        if (black) {
            picture.kept = pl::GrabPixmap(0, 0, pl::GraphicsWidth(), pl::GraphicsHeight());
            picture.shown.swap(picture.now);
        }
        picture.back = RoomPicture::Drawn;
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
        forget_picture();
        picture.back = RoomPicture::Cleared;
    }

    void close_editor(Game& g)
    {
        g.editor = 0;
        swap_plane4_strip(g, "PLAN4.png");
        g.editor_load = 0;
        // Always the game's window again, whatever the game was shown in before.
        pl::Graphics(g.width, g.height, g.depth, 60, 0);
        pl::SetBlend(pl::ALPHABLEND);
        forget_picture();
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
            picture.back = RoomPicture::Drawn;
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
        draw_room(g); // 2 to 5
        paint_cells(g); // 6
        value_keys(g); // 7
        if (navigate(g)) { // 8: a new room is read and the pass dropped
            load_room(g);
            continue;
        }
        present(-1); // 9 (closing the window ends the game here as anywhere)
        picture.back = RoomPicture::ClearDue; // done by the next pass, unless its copy covers it
        if (keys::any(keys::F4))
            break;
    }
    close_editor(g);
}

} // namespace game
