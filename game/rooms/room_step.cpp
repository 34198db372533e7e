// The room step (frame step 2) as far as rooms change: the developer room keys, the exits at the
// edges of the play field, the starts of slide and dissolve transitions, the slide itself, the
// old-room picture beside a sliding room, the writing of the room left, the direction change,
// the room-state resets and the per-room reset. Also the capture and the dissolve fade (step 14).
#include "game/rooms/level_rules.h"
#include "game/rooms/room_entry.h"
#include "game/rooms/room_state.h"
#include "game/rooms/room_steps.h"
#include "game/state/game.h"

#include <cstdio>

namespace game {

namespace {
    constexpr int kKeyW = 87, kKeyS = 83, kKeyA = 65, kKeyD = 68;

    enum class Exit { None, Capture };

    // Developer room keys: a room change with the hero where he stands, never a transition.
    // Each key acts on any number of presses; the last of W, S, A, D hit decides the direction.
    void developer_room_keys(Game& g)
    {
        if (g.knopki != 1)
            return;
        const int keys[] = { kKeyW, kKeyS, kKeyA, kKeyD };
        for (int i = 0; i < 4; ++i) {
            if (pl::KeyHit(keys[i]) > 0) {
                g.level_XY = i + 1;
                g.new_xy = 1;
                g.new_xy2 = 1;
                g.Load = 1;
                g.save2 = 1;
            }
        }
    }

    struct SlideStart {
        int32_t ikranx, ikranx_speed, ikrany, ikrany_speed;
    };
    constexpr SlideStart kSlideRight { 624, 50, 0, 0 };
    constexpr SlideStart kSlideLeft { -624, 49, 0, 0 };
    constexpr SlideStart kSlideDown { 0, 0, 368, 38 };

    // The common end of every exit: the room change is asked for, and with a transition on the
    // frame becomes a capture frame.
    Exit leave(Game& g, int32_t direction, const SlideStart& slide)
    {
        g.level_XY = direction;
        g.new_xy = 1;
        g.new_xy2 = 1;
        g.Load = 1;
        g.save2 = 1;
        if (g.scroll == 1) {
            if (slide.ikranx != 0) {
                g.ikranx = slide.ikranx;
                g.ikranx_speed = slide.ikranx_speed;
            }
            if (slide.ikrany != 0) {
                g.ikrany = slide.ikrany;
                g.ikrany_speed = slide.ikrany_speed;
            }
            g.grab = 1;
            pl::SetOrigin(0, 0);
            return Exit::Capture;
        }
        if (g.alpha2 == 1) {
            g.alpha1 = 1.0f;
            g.grab = 2;
            return Exit::Capture;
        }
        return Exit::None;
    }

    Exit exit_down(Game& g)
    {
        g.ypos = -28;
        return leave(g, 2, kSlideDown);
    }

    // The exits in their order; each test sees the position and death as left by the ones before.
    Exit room_exits(Game& g)
    {
        if (g.xpos > 592 && g.ypos > 346) {
            g.xpos = -16;
            g.ypos = -28;
            if (leave(g, 6, kSlideRight) == Exit::Capture)
                return Exit::Capture;
        }
        if (g.xpos < -16 && g.ypos > 346) {
            g.xpos = 592;
            g.ypos = -28;
            if (leave(g, 5, kSlideLeft) == Exit::Capture)
                return Exit::Capture;
        }
        if (g.xpos > 592) {
            g.xpos = -16;
            if (leave(g, 4, kSlideRight) == Exit::Capture)
                return Exit::Capture;
        }
        if (g.xpos < -16) {
            g.xpos = 592;
            if (leave(g, 3, kSlideLeft) == Exit::Capture)
                return Exit::Capture;
        }
        if (!rooms::bottom_edge_by_room(g.l)) {
            if (g.ypos > 346 && exit_down(g) == Exit::Capture)
                return Exit::Capture;
            return Exit::None;
        }
        // The levels whose bottom edges kill in some rooms meet the hero higher up.
        if (g.ypos <= 322)
            return Exit::None;
        switch (rooms::bottom_edge(g.l, g.level_x, g.level_y)) {
        case rooms::BottomEdge::Kills:
            g.death = 1;
            break;
        case rooms::BottomEdge::Down:
            // On level 7 a hero already dying goes down no further.
            if ((g.l != 7 || g.death == 0) && exit_down(g) == Exit::Capture)
                return Exit::Capture;
            break;
        case rooms::BottomEdge::Nothing:
            break;
        }
        return Exit::None;
    }

    // Teleports, the level exit and a level start's arrival (all run the teleport sequence) and
    // the respawn start their transition here.
    Exit transition_starts(Game& g)
    {
        if (g.tele_sprite != 16)
            g.tele_grab_done = 0;
        // In slide mode the capture frame skips the hero step, which is what moves the teleport
        // on from its frame 16; the capture is taken once and the next frame runs on.
        if (g.player_function == 7 && g.scroll == 1 && g.tele_sprite == 16 && g.tele_grab_done == 0) {
            g.tele_grab_done = 1;
            g.alpha1 = 0.0f;
            g.grab = 1;
            pl::SetOrigin(0, 0);
            return Exit::Capture;
        }
        // (With slide transitions on as well, the teleport belongs to the slide rule above.)
        if (g.player_function == 7 && g.alpha2 == 1 && g.tele_sprite == 16 && g.scroll != 1) {
            g.grab = 2;
            return Exit::Capture;
        }
        if (g.death_time == 22 && g.alpha2 == 1) {
            g.grab = 2;
            return Exit::Capture;
        }
        return Exit::None;
    }

    // Teleport frames 16 to 30 in slide mode: the captured room is shown while the room, the
    // hero and the foreground are drawn invisibly (alpha 0 until the frame sets it again).
    void slide_teleport_picture(Game& g)
    {
        if (g.player_function == 7 && g.scroll == 1 && g.tele_sprite >= 16 && g.tele_sprite <= 30) {
            pl::SetAlpha(g.alpha1);
            g.alpha1 += 0.1f;
            if (g.alpha1 > 1.0f)
                g.alpha1 = 1.0f;
            pl::DrawPixmap(g.img, 0, 0);
            pl::SetAlpha(0.0f);
        }
    }

    void slide_motion(Game& g)
    {
        if (g.ikranx >= 1) {
            g.ikranx -= g.ikranx_speed;
            g.ikranx_speed -= 2;
        }
        if (g.ikranx < 0) {
            g.ikranx += g.ikranx_speed;
            g.ikranx_speed -= 2;
        }
        if (g.ikrany >= 1) {
            g.ikrany -= g.ikrany_speed;
            g.ikrany_speed -= 2;
        }
        pl::SetOrigin(static_cast<float>(g.ikranx), static_cast<float>(g.ikrany));
    }

    // The room left, drawn beside the sliding room before the room is drawn, so the new room
    // comes in from the side opposite to the old one.
    void old_room_picture(Game& g)
    {
        if (g.ikranx >= 1)
            pl::DrawPixmap(g.img, g.ikranx - 640, g.ikrany);
        if (g.ikranx < 0)
            pl::DrawPixmap(g.img, g.ikranx + 640, g.ikrany);
        if (g.ikrany >= 1)
            pl::DrawPixmap(g.img, g.ikranx, g.ikrany - 480);
    }

    void direction_change(Game& g)
    {
        switch (g.level_XY) {
        case 1:
            g.level_y -= 1;
            break;
        case 2:
            g.level_y += 1;
            break;
        case 3:
            g.level_x = rooms::column_beside(g.l, g.level_x, -1);
            break;
        case 4:
            g.level_x = rooms::column_beside(g.l, g.level_x, 1);
            break;
        case 5:
            g.level_x -= 1;
            g.level_y += 1;
            break;
        case 6:
            g.level_x += 1;
            g.level_y += 1;
            break;
        default:
            return;
        }
        g.level_XY = 0;
    }

    // The old-room picture and the room-state writer: where the F2 save enters the room step.
    void picture_and_writer(Game& g, const RoomStates& states)
    {
        old_room_picture(g);
        // The state is written under the name of the room being left: the direction change
        // comes after it, also when a transition delayed the change by its capture frame.
        if (g.save2 == 1)
            states.write(g);
    }
    // The dissolve's picture of the capture (image flags 0). Pictures cannot be given back to
    // the platform, so after the first one the same picture takes each new capture's pixels.
    void picture_of_capture(Game& g)
    {
        const int w = pl::PixmapWidth(g.img), h = pl::PixmapHeight(g.img);
        if (g.img_pixmap == 0 || pl::ImageWidth(g.img_pixmap) != w || pl::ImageHeight(g.img_pixmap) != h) {
            g.img_pixmap = pl::LoadImageFromPixmap(g.img, 0);
            return;
        }
        const pl::Pixmap into = pl::LockImage(g.img_pixmap);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pl::WritePixel(into, x, y, pl::ReadPixel(g.img, x, y));
        pl::UnlockImage(g.img_pixmap);
    }
} // namespace

const RoomStates& room_state_files()
{
    static const RoomStates files { room_state_writer, room_state_resets };
    return files;
}

RoomStep room_step(Game& g, const RoomStates& states)
{
    developer_room_keys(g);
    if (room_exits(g) == Exit::Capture)
        return RoomStep::Capture;
    if (transition_starts(g) == Exit::Capture)
        return RoomStep::Capture;
    slide_teleport_picture(g);
    slide_motion(g);
    room_step_after_capture(g, states);
    return RoomStep::Continue;
}

void room_step_after_capture(Game& g, const RoomStates& states)
{
    picture_and_writer(g, states);
    if (g.load_f3_go == 1) {
        g.load_f3_go = 0; // the F2 save goes on with its own work
        return;
    }
    direction_change(g);
    if (g.zatichka == 1 || g.zatichka_2 == 1)
        states.reset(g);
    per_room_reset(g);
}

void write_room_state(Game& g)
{
    picture_and_writer(g, room_state_files());
    g.load_f3_go = 0;
}

bool transition_capture(Game& g)
{
    bool double_pass = false;
    if (g.grab == 1 || g.grab == 2) {
        const int grabbed = g.grab;
        // One picture of the screen at a time: the previous capture is not needed any more.
        pl::FreePixmap(g.img);
        g.img = pl::GrabPixmap(0, 0, pl::GraphicsWidth(), pl::GraphicsHeight());
        pl::SavePixmapPNG(g.img, "screen", 5);
        pl::SetOrigin(static_cast<float>(g.ikranx), static_cast<float>(g.ikrany));
        if (grabbed == 2) {
            picture_of_capture(g);
            g.alpha1 = 1.0f;
        }
        g.grab = 0;
        if (grabbed == 2 && (g.player_function == 7 || g.death_time == 22))
            double_pass = true;
    }
    if (double_pass)
        return true;
    // The dissolve: the old room over the new one at alpha 1.0, 0.9, ... 0.1, then gone.
    if (g.alpha1 > 0.0f) {
        pl::SetScale(1, 1);
        pl::SetAlpha(g.alpha1);
        pl::DrawImage(g.img_pixmap, 0, 0);
        g.alpha1 -= 0.1f;
        if (!(g.alpha1 > 0.0f))
            g.alpha1 = 0.0f;
    }
    return false;
}

} // namespace game
