// The hero's tables (see hero_tables.h).
#include "game/hero/hero_tables.h"

namespace game::hero {

// A jump rises 96 px in nine phases, rests at the apex (phase 10) and falls ever faster; phase
// 32 is the terminal fall, 48 px a frame and straight down.
const std::array<ArcRow, 33> kJumpArc = { {
    { 0, false, 0, false }, // unused
    { -20, false, 0, true }, { -18, false, 0, true }, { -16, false, 0, true }, { -12, false, 0, true },
    { -10, false, 0, true }, { -8, false, 0, true }, { -6, false, 0, true }, { -4, false, 0, true },
    { -2, false, 0, true }, { 0, true, 0, true }, // 10: apex
    { 2, true, 0, true }, { 4, true, 4, true }, { 6, true, 6, true }, { 8, true, 8, true }, { 10, true, 10, true },
    { 12, true, 12, true }, { 16, true, 16, true }, { 18, true, 18, true }, { 20, true, 20, true },
    { 22, true, 22, true }, { 24, true, 24, true }, { 28, true, 28, true }, { 32, true, 32, true },
    { 34, true, 34, true }, { 36, true, 36, true }, { 38, true, 38, true }, { 40, true, 40, true },
    { 42, true, 42, true }, { 44, true, 44, true }, { 48, true, 48, true }, { 48, true, 48, true },
    { 48, true, 48, false }, // 32: terminal fall
} };

// The rows of one weapon do not overlap, so at most one row matches. Weapon 5 at heat 6
// matches none and does not fire.
const std::array<FireRow, 20> kFireTable = { {
    { 0, 0, -1, 0 }, // unused
    { 1, 16, 25, 26 },
    { 1, 11, 15, 21 },
    { 1, 6, 10, 16 },
    { 1, 1, 5, 11 },
    { 1, 0, 0, 6 },
    { 2, 11, 15, 26 },
    { 2, 6, 10, 21 },
    { 2, 1, 5, 16 },
    { 2, 0, 0, 11 },
    { 3, 16, 25, 26 },
    { 3, 11, 15, 21 },
    { 3, 6, 10, 16 },
    { 3, 1, 5, 11 },
    { 3, 0, 0, 6 },
    { 4, 1, 5, 26 },
    { 4, 0, 0, 21 },
    { 5, 7, 10, 26 },
    { 5, 1, 5, 21 },
    { 5, 0, 0, 16 },
} };

// Weapon K shoots kind 2K-1 to the left and 2K to the right; weapon 5 shoots 9 to the right and
// 10 to the left. The shot moves in its launch frame already.
const std::array<ShotKind, 11> kShotKinds = { {
    { 0, 0, 0, 0, 0, 0, 0, true }, // unused
    { 1, -2, 40, 0, -28, 0, 9, false },
    { 1, 18, 40, 30, 28, 30, 39, false },
    { 2, 6, 38, 8, -32, 9, 11, false },
    { 2, 14, 38, 10, 32, 11, 13, false },
    { 3, -8, 22, 16, -28, 13, 17, false },
    { 3, 18, 22, 20, 28, 17, 21, false },
    { 4, -8, 36, 21, -24, 21, 24, false },
    { 4, 22, 36, 24, 24, 24, 27, false },
    { 5, 4, 6, 28, 32, 28, 0, true },
    { 5, 10, 6, 27, -32, 27, 0, true },
} };

int32_t shot_kind_for(int32_t weapon, int32_t facing)
{
    if (weapon < 1 || weapon > 5)
        return 0;
    if (weapon == 5)
        return facing == 2 ? 9 : facing == 1 ? 10 : 0;
    return facing == 1 ? 2 * weapon - 1 : facing == 2 ? 2 * weapon : 0;
}

const std::array<int32_t, 6> kWeaponSound = { 0, 9, 10, 11, 12, 20 };

std::optional<int32_t> weapon_for_energy(int32_t energy)
{
    if (energy == 0)
        return 0;
    if (energy >= 1 && energy <= 100)
        return (energy - 1) / 20 + 1;
    return std::nullopt;
}

std::optional<int32_t> energy_after_pickup(int32_t energy)
{
    if (energy == 0)
        return 20;
    if (energy >= 1 && energy <= 60)
        return ((energy - 1) / 20 + 2) * 20;
    if (energy >= 61 && energy <= 100)
        return 100;
    return std::nullopt;
}

// Slots 6 to 10 in turn, twice over.
const std::array<BurstRow, 10> kDeathBurst = { {
    { 2, 6 },
    { 3, 7 },
    { 4, 8 },
    { 5, 9 },
    { 6, 10 },
    { 7, 6 },
    { 8, 7 },
    { 9, 8 },
    { 10, 9 },
    { 11, 10 },
} };

std::optional<Hat> hat_for(int32_t p)
{
    switch (p) {
    case 1:
        return Hat { -4, -36, 0 };
    case 2:
        return Hat { 0, -36, 1 };
    case 3:
        return Hat { 0, -36, 2 };
    case 4:
        return Hat { 0, -36, 3 };
    case 5:
        return Hat { 4, -36, 4 };
    case 6:
        return Hat { 4, -26, 4 };
    case 7:
        return Hat { -4, -26, 0 };
    case 28:
    case 29:
        return Hat { 0, -36, 9 };
    case 30:
        return Hat { 0, -36, 8 };
    case 31:
        return Hat { 0, -36, 7 };
    case 32:
        return Hat { 0, -36, 6 };
    case 33:
        return Hat { 0, -36, 5 };
    default:
        break;
    }
    if (p >= 8 && p <= 17) // walking right
        return Hat { -4, -36, 0 };
    if (p >= 18 && p <= 27) // walking left
        return Hat { 4, -36, 4 };
    return std::nullopt; // 34 (gone) and anything outside the strip
}

constexpr Lamp R = Lamp::Red, Y = Lamp::Yellow, G = Lamp::Green;
const std::array<std::array<Lamp, 5>, 6> kHeatLamps = { {
    { R, R, R, R, R },
    { G, G, G, Y, R },
    { G, G, Y, R, R },
    { G, G, G, Y, R },
    { Y, R, R, R, R },
    { G, Y, R, R, R },
} };
const std::array<int32_t, 5> kHeatLampX = { 33, 49, 65, 81, 97 };
const std::array<int32_t, 5> kHeatLampThreshold = { 0, 5, 10, 15, 20 };
const std::array<int32_t, 5> kEnergyLampX = { 529, 545, 561, 577, 593 };

} // namespace game::hero
