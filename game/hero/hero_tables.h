// The hero's numbers as data: the jump arc, the fire table with its heat ranges, the shot kinds
// with their launch offsets and picture cycles, the death burst, the winter hat offsets and the
// lamp colours of the heads-up display. The rules ask these tables by value.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace game::hero {

// ---- jump arc: one row per phase 1..32 (index 0 unused)
struct ArcRow {
    int32_t dy; // vertical move, positive downward
    bool sets_sin2; // phases 10..32 report their fall step to the landing tests
    int32_t sin2; // that step
    bool sideways; // phases 1..31 carry the hero 8 px sideways
};
extern const std::array<ArcRow, 33> kJumpArc;
constexpr int32_t kLastPhase = 32; // the terminal fall, repeated every frame

// ---- fire table: a shot is allowed when weapon and heat match the row; the row sets the heat
struct FireRow {
    int32_t weapon;
    int32_t heat_lo, heat_hi;
    int32_t heat_after;
};
extern const std::array<FireRow, 20> kFireTable; // rows 1..19 (index 0 unused)

// ---- shot kinds 1..10
struct ShotKind {
    int32_t weapon; // 1..5
    int32_t dx, dy; // launch position relative to the hero picture's corner
    int32_t start_frame; // picture set at launch
    int32_t step; // x move per frame
    int32_t cycle_first; // first picture of the flying cycle
    int32_t cycle_end; // reaching this picture restarts the cycle (weapon 1: ends the shot)
    bool fixed; // weapon 5: the picture never changes
};
extern const std::array<ShotKind, 11> kShotKinds; // kinds 1..10 (index 0 unused)
// The kind a weapon shoots toward a facing (1 left, 2 right); 0 for a facing that is neither.
int32_t shot_kind_for(int32_t weapon, int32_t facing);
constexpr int32_t kShotPictures = 64; // pictures in the strip `weapons`
constexpr int32_t kShotEndY = -148; // where a weapon-1 shot is parked when its range ends
constexpr int32_t kRetireRight = 676; // a shot beyond these x leaves play
constexpr int32_t kRetireLeft = -48;
extern const std::array<int32_t, 6> kWeaponSound; // sound number per weapon 1..5

// Weapon kind held at an energy: bands of 20, 0 for none; nullopt outside 0..100.
std::optional<int32_t> weapon_for_energy(int32_t energy);
// Energy after a weapon pick-up: the top of the next band of 20, 100 at most.
std::optional<int32_t> energy_after_pickup(int32_t energy);

// ---- death burst: the slot started at each burst frame, with its start picture and spread
struct BurstRow {
    int32_t wzriw;
    int32_t slot;
};
extern const std::array<BurstRow, 10> kDeathBurst;
constexpr int32_t kBurstStartPicture = -1;
constexpr float kBurstXLo = -15.0f, kBurstXHi = 15.0f;
constexpr float kBurstYLo = -10.0f, kBurstYHi = 40.0f;
constexpr int32_t kRespawnDeathTime = 22; // the respawn comes when death_time passes this
constexpr int32_t kDeathSaveTime = 20; // the room state is written at this death_time

// ---- winter hat (level 17): offset and hat picture by hero picture; nullopt: no hat
struct Hat {
    int32_t dx, dy;
    int32_t picture;
};
std::optional<Hat> hat_for(int32_t hero_picture);
constexpr int32_t kHeroPictures = 34;

// ---- heads-up display
enum class Lamp { Red = 2, Yellow = 3, Green = 4 }; // the indikators[] picture of each colour
// Heat gauge colours by weapon 0..5, lamps at x 33, 49, 65, 81, 97.
extern const std::array<std::array<Lamp, 5>, 6> kHeatLamps;
extern const std::array<int32_t, 5> kHeatLampX;
extern const std::array<int32_t, 5> kHeatLampThreshold; // lit when the heat is above this
extern const std::array<int32_t, 5> kEnergyLampX; // lamps L = 1..5

} // namespace game::hero
