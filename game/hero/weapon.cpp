// The hero's weapon: the fire key against the heat table, launching into the five shot slots
// that all weapon kinds share, the shots' flight and retirement, the weapon kind that follows
// the energy, and the drawing of the shots.
#include "game/hero/hero_rules.h"
#include "game/hero/hero_tables.h"
#include "game/state/game.h"

namespace game {
namespace hero {
    namespace {

        bool all_slots_busy(const Game& g)
        {
            for (int k = 1; k <= 5; ++k)
                if (g.pula[k].go <= 0)
                    return false;
            return true;
        }

        bool row_matches(const Game& g, const FireRow& row)
        {
            return g.weapon == row.weapon && g.power >= row.heat_lo && g.power <= row.heat_hi;
        }

        // The fire input of one device. Returns false when the step is to stop here (a press
        // without a weapon ends the firing part of the step).
        template <class Query> bool read_fire(Game& g, Query count, bool device_on)
        {
            if (g.weapon == 0 && count() == 1)
                return false;
            for (int n = 1; n < static_cast<int>(kFireTable.size()); ++n) {
                if (row_matches(g, kFireTable[n]) && count() == 1 && device_on)
                    g.fire[n] = 1;
            }
            (void)count(); // presses that matched no row are lost
            return true;
        }

        void fire_input(Game& g)
        {
            if (g.weapon_q > 5) {
                g.weapon_q = 0;
                g.weapon_energy = 0;
            }
            if (g.knopki == 1 && pl::KeyHit(kKeyWeaponQ) == 1) {
                g.weapon_q += 1;
                g.weapon_energy = 20 * g.weapon_q > 100 ? 100 : 20 * g.weapon_q;
            }
            if (!read_fire(
                    g, [] { return pl::KeyHit(kKeyFire); }, true))
                return;
            if (!read_fire(
                    g, [] { return pl::JoyHit(0, 0); }, g.joy == 0))
                return;
            for (int n = 1; n < static_cast<int>(kFireTable.size()); ++n) {
                if (g.fire[n] != 1)
                    continue;
                const FireRow& row = kFireTable[n];
                g.weapon_go[row.weapon] += 1;
                g.power = row.heat_after;
                g.weapon_energy -= 1;
                g.fire[n] = 0;
            }
        }

        void launch(Game& g, int k, int32_t kind, int weapon)
        {
            const ShotKind& s = kShotKinds[kind];
            HeroShot& shot = g.pula[k];
            shot.go = kind; // a busy slot is restarted
            g.weapon_pula[weapon][k == 1 ? 5 : k - 1] = 0;
            shot.x = g.xpos + s.dx;
            shot.y = g.ypos + s.dy;
            shot.frame = s.start_frame;
            play_sound(g, kWeaponSound[weapon]);
        }

        void fly(HeroShot& shot, const ShotKind& s)
        {
            shot.x += s.step;
            if (s.fixed)
                return;
            const int32_t lo = s.start_frame < s.cycle_first ? s.start_frame : s.cycle_first;
            if (shot.frame >= lo && shot.frame < s.cycle_end)
                shot.frame += 1;
            if (shot.frame != s.cycle_end)
                return;
            if (s.weapon == 1) { // weapon 1 has a short range: nine moves
                shot.frame = 0;
                shot.go = 0;
                shot.y = kShotEndY;
            } else {
                shot.frame = s.cycle_first;
            }
        }

        void launch_and_move(Game& g, int weapon)
        {
            if (g.weapon_go[weapon] > 5)
                g.weapon_go[weapon] = 1;
            const int32_t pointer = g.weapon_go[weapon];
            std::array<int32_t, 6>& states = g.weapon_pula[weapon];
            if (pointer >= 1) { // 0: this kind has not fired yet and points at no slot
                states[pointer] += 1;
                for (int k = 1; k <= 5; ++k)
                    if (states[k] > 1)
                        states[k] = 2;
            }
            for (int k = 1; k <= 5; ++k) {
                if (states[k] != 1)
                    continue;
                const int32_t kind = shot_kind_for(weapon, g.playerRazworot);
                if (kind != 0)
                    launch(g, k, kind, weapon);
            }
            for (int k = 1; k <= 5; ++k) {
                HeroShot& shot = g.pula[k];
                if (shot.go >= 1 && shot.go <= 10 && kShotKinds[shot.go].weapon == weapon)
                    fly(shot, kShotKinds[shot.go]);
            }
        }

    } // namespace
} // namespace hero

void weapon_step(Game& g)
{
    using namespace hero;
    // Presses made while firing is refused stay counted for a later frame.
    if (!(g.weapon_block == 1 || g.player_function == 1 || g.player_function == 2 || all_slots_busy(g)))
        fire_input(g);
    g.weapon_block = 0;
    for (int weapon = 1; weapon <= 5; ++weapon)
        launch_and_move(g, weapon);
    for (int k = 1; k <= 5; ++k) {
        HeroShot& shot = g.pula[k];
        if (shot.go > 0 && (shot.x > kRetireRight || shot.x < kRetireLeft))
            shot.go = 0; // left the play field; its position stays
    }
    if (const auto kind = weapon_for_energy(g.weapon_energy))
        g.weapon = *kind;
}

void draw_hero_shots(Game& g)
{
    using namespace hero;
    auto draw = [&g](int32_t x, int32_t y, int32_t frame) {
        if (frame >= 0 && frame < kShotPictures) // a picture outside the strip draws nothing
            draw_at(g, g.weapons, x, y, frame);
    };
    // Idle slots are drawn too; they are parked outside the visible room.
    for (int k = 1; k <= 5; ++k)
        draw(g.pula[k].x, g.pula[k].y, g.pula[k].frame);
    // A weapon-5 shot is two pictures high.
    for (int k = 1; k <= 5; ++k)
        if (g.pula[k].go >= 9)
            draw(g.pula[k].x, g.pula[k].y + 38, g.pula[k].frame + 2);
}

} // namespace game
