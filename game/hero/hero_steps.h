// The steps of a game frame that the hero subsystem runs (called by the frame loop).
#pragma once

namespace game {
struct Game;

enum class HeroStep {
    Continue, // go on with the foreground drawing
    Respawn, // the respawn frame: continue at the loop test (not presented, no sleep, no Cls)
    NextLevel, // level exit: leave the frame for the next-level screen
    Ending, // exit of the last level of an episode: leave for the ending screen
};

void jump_step(Game& g); // frame step 3 (skipped while death = 1)
void weapon_step(Game& g); // frame step 6
void draw_hero_shots(Game& g); // frame step 11
HeroStep hero_step(Game& g); // frame step 12: control, teleport, exit, death, explosions
void hero_picture(Game& g); // frame step 12 as it goes on: the hero's picture
void hero_overlays(Game& g); // frame step 16: darkness, flash and the frame round the play field
void pickups(Game& g); // frame step 16 as it goes on: the items taken, the weapon's cooling
void heads_up(Game& g); // frame step 16 at its end: the heads-up display

} // namespace game
