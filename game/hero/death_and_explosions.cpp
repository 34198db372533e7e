// The hero's death (a burst of explosions, the room state written, the respawn at the
// checkpoint after 23 frames) and the explosion pool of 31 slots that everyone starts.
#include "game/hero/hero_rules.h"
#include "game/hero/hero_tables.h"
#include "game/state/game.h"

namespace game::hero {

bool death_sequence(Game& g)
{
    g.wzriw += 1;
    if (g.wzriw == 1) {
        g.player_sprite = 34;
        play_sound(g, 1, g.channel_boom);
    }
    for (const BurstRow& row : kDeathBurst) {
        if (row.wzriw != g.wzriw)
            continue;
        Explosion& e = g.booms[row.slot];
        e.boom = 1;
        e.frame = kBurstStartPicture;
        e.x = static_cast<int32_t>(static_cast<float>(g.xpos) + pl::Rnd(kBurstXLo, kBurstXHi));
        e.y = static_cast<int32_t>(static_cast<float>(g.ypos) + pl::Rnd(kBurstYLo, kBurstYHi));
        play_sound(g, 1, g.channel_boom);
    }
    g.weapon_block = 1;
    g.player_function = 8;
    g.death_time += 1;
    if (g.death_time == kDeathSaveTime)
        g.save2 = 1;
    if (g.death_time <= kRespawnDeathTime)
        return false;

    // The respawn: back at the checkpoint, through the second half of the teleport sequence.
    g.block_teleport = 1;
    g.weapon_block = 1;
    g.stop_prijok = 1;
    g.level_x = g.old_level_X;
    g.level_y = g.old_level_Y;
    g.xpos = g.oldX;
    g.ypos = g.oldY;
    g.player_function = 7;
    g.tele_sprite = 17;
    // A death on the way out through the exit: the respawn's teleport starts past the frame
    // that leaves the level, so the exit is forgotten here, or the next teleporter would end it.
    g.end_level = 0;
    g.Load = 1;
    g.new_xy = 1;
    g.new_xy2 = 1;
    g.weapon_energy = 0;
    g.death_time = 0;
    g.death = 0;
    g.wzriw = 0;
    g.zatichka = 1; // weapon items, shot blocks and removed objects come back; chips stay taken
    g.pr_time = 0;
    play_sound(g, 6);
    return true;
}

void explosion_step(Game& g)
{
    // An explosion started at picture 9 holds the whole pool still for one frame.
    for (Explosion& e : g.booms) {
        if (e.frame == 9) {
            e.frame = -1;
            return;
        }
    }
    for (Explosion& e : g.booms)
        e.frame += 1; // free slots cycle too (slot 0's cycle resets the weapon-4 kill counter)
    for (Explosion& e : g.booms) {
        if (e.frame == 8) {
            e.frame = 0;
            e.boom = 0;
        }
        if (e.frame > 9)
            e.frame = 0;
    }
    for (size_t k = 0; k < g.booms.size(); ++k) {
        const Explosion& e = g.booms[k];
        if (e.boom == 1)
            draw_at(g, g.player_boom, k == 0 ? e.x - 48 : e.x, e.y, e.frame);
    }
}

} // namespace game::hero
