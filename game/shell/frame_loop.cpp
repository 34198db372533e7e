// The game loop: one pass is one game frame, its steps in a fixed order with the jumps that
// skip some of them (capture frame, weapon-step jump, double pass, respawn, level exit), the
// system keys, the quit prompt of the play screen and the end of the frame.
#include "game/shell/frame_loop.h"
#include "game/base/keys.h"
#include "game/shell/prompt.h"
#include "game/shell/screens.h"
#include "game/shell/shell_steps.h"
#include "game/state/game.h"

namespace game {

namespace {
    FrameEnd leave_for(HeroStep step)
    {
        switch (step) {
        case HeroStep::Respawn:
            return FrameEnd::Respawn;
        case HeroStep::NextLevel:
            return FrameEnd::NextLevel;
        case HeroStep::Ending:
            return FrameEnd::Ending;
        case HeroStep::Continue:
            break;
        }
        return FrameEnd::Present;
    }
} // namespace

FrameSteps without_drawing(FrameSteps steps)
{
    const auto nothing = [](Game&) {};
    steps.draw_room = nothing;
    steps.draw_hero_shots = nothing;
    steps.hero_picture = nothing;
    steps.draw_foreground = nothing;
    steps.hero_overlays = nothing;
    steps.heads_up = nothing;
    steps.text_overlay = nothing;
    return steps;
}

FrameEnd frame_step(Game& g, const FrameSteps& s)
{
    // 1: frame counters
    g.ttime += 1;
    if (g.ttime > 3)
        g.ttime = 0;
    g.time += 1;
    g.stop_prijok = 0;

    // 2: the room step; a transition start makes this a capture frame, which goes straight
    // on to the room drawing.
    bool capture = s.room_step(g) == RoomStep::Capture;

    // A dissolve that starts at a teleport or a respawn runs the frame a second time from
    // the rest of the room step on, drawing over the first pass (the double pass).
    for (;;) {
        bool weaponJump = false;
        if (!capture) {
            if (g.death == 0)
                s.jump_step(g); // 3
            s.room_loader(g); // 4
            if (g.new_xy == 2)
                s.room_entry_setup(g); // 5
            s.weapon_step(g); // 6
            // A capture still pending because the hero was switched off: the weapon step
            // goes on with the foreground drawing and the capture.
            weaponJump = g.grab == 1;
            if (!weaponJump) {
                s.cell_pass(g); // 7
                if (g.new_xy == 3)
                    g.new_xy = 0; // 8
            }
        }
        if (!weaponJump) {
            s.draw_room(g); // 9
            if (g.shleif == 1)
                pl::SetAlpha(1); // 10
        }
        if (weaponJump || g.player == 0) {
            if (!weaponJump) {
                s.draw_hero_shots(g); // 11
                // On a capture frame the old room is drawn without the hero.
                if (g.grab != 1 && g.grab != 2) {
                    const FrameEnd end = leave_for(s.hero_step(g)); // 12
                    if (end != FrameEnd::Present)
                        return end;
                    s.hero_picture(g);
                }
            }
            s.draw_foreground(g); // 13
            if (s.transition_capture(g)) { // 14
                capture = false;
                s.room_step_after_capture(g);
                continue;
            }
            pl::SetAlpha(1); // 15
            pl::SetScale(g.zoom, g.zoom2);
            s.hero_overlays(g); // 16
            s.pickups(g);
            s.heads_up(g);
        } else {
            g.ypos = -240; // 17
        }
        break;
    }

    if (g.editor == 1)
        s.room_editor(g); // 18
    ingame_keys(g); // 19
    if (keys::once(keys::F12)) { // 20: straight into the quit prompt
        g.quit = 1;
        return FrameEnd::Present;
    }
    if (g.knopki == 1)
        developer_keys(g); // 21
    free_scale_keys(g); // 22
    s.text_overlay(g);
    developer_kill_key(g); // 23
    if (keys::once(keys::F12)) { // 24: the F12 sound plays whatever the sound switch
        g.quit = 1;
        pl::PlaySound(g.sounds[14], g.channel);
    }
    return FrameEnd::Present;
}

namespace {
    enum class Prompt { Stay, ToTitle };

    // The quit prompt of the play screen: N resumes, Y returns to the title through the
    // loading screen, ESC ends the program. Shown over a frame or two of play before it holds
    // the game.
    Prompt quit_prompt(Game& g)
    {
        while (g.quit == 1) {
            if (keys::once(keys::N)) {
                g.quit = 0;
                g.quit_time = -1;
            }
            if (keys::once(keys::Y)) {
                g.quit = 0;
                g.quit_time = -1;
                g.load_time = static_cast<int>(pl::Rnd(0, 40));
                g.intro = 1;
                g.intro_time = 0;
                return Prompt::ToTitle;
            }
            if (keys::once(keys::Escape))
                pl::End(0);
            if (!draw_prompt(g, g.exit_exit, 150, g.quit_time))
                break;
        }
        return Prompt::Stay;
    }

    void frame_end(Game& g)
    {
        pl::SetScale(g.zoom, g.zoom2);
        present(g.sync == 1 ? 1 : 0);
        if (g.Delay1 > 0)
            pl::Delay(g.Delay1);
        if (g.wait == 1) {
            // Single-step mode: each frame waits for a key; F6 held then leaves the mode.
            pl::WaitKey();
            if (keys::held(keys::F6))
                g.wait = 0;
        }
        if (g.shleif != 1)
            pl::Cls();
    }
}

Screen play(Game& g) { return play(g, FrameSteps {}); }

Screen play(Game& g, const FrameSteps& steps)
{
    for (;;) {
        // The loop test: an ESC press (also one made during the loading screen) opens the
        // quit prompt instead of a frame.
        if (keys::any(keys::Escape)) {
            g.quit = 1;
        } else {
            switch (frame_step(g, steps)) {
            case FrameEnd::Respawn:
                continue;
            case FrameEnd::NextLevel:
                return Screen::NextLevel;
            case FrameEnd::Ending:
                return Screen::Ending;
            case FrameEnd::Present:
                break;
            }
        }
        if (g.quit == 1 && quit_prompt(g) == Prompt::ToTitle)
            return Screen::Loading;
        frame_end(g);
    }
}

} // namespace game
