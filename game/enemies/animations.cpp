// The picture of the cell's enemy shot, and the animated tiles, items, decorations and hazards
// of the room. An animated value changes at fixed values of its cell's animation timer; the one
// timer of a cell is shared by every sequence acting in it, so a restart made by one sequence is
// seen by the ones after it. After the sequences the timer and the fire counter advance.
#include "game/enemies/enemy_rules.h"
#include "game/state/game.h"

#include <cstdint>
#include <limits>
#include <span>

namespace game {

namespace {

    // ---- the enemy shot's picture -------------------------------------------------------------

    struct PictureRow {
        int32_t low, high, picture;
    };

    // By the cell's object (as the patrol markers left it), tried top to bottom: 47 ends on 19.
    constexpr PictureRow kPictureByObject[] = {
        { 1, 13, 0 }, // family-1 walker walking left
        { 14, 25, 1 }, // ... walking right
        { 27, 28, 2 }, // flyer
        { 46, 47, 3 }, // fixed guns
        { 47, 47, 19 },
        { 50, 50, 4 },
        { 51, 51, 5 },
        { 52, 52, 6 },
        { 53, 53, 7 },
        { 54, 54, 20 },
        { 55, 58, 9 }, // family-2 walker walking right
        { 59, 62, 8 }, // ... walking left
        { 99, 100, 10 },
        { 97, 98, 11 },
        { 119, 122, 13 }, // family-3 walker walking left
        { 123, 126, 12 }, // ... walking right
        { 192, 193, 14 },
        { 200, 200, 15 }, // timed emitters
        { 201, 201, 16 },
        { 202, 202, 17 }, // vertical guns
        { 203, 203, 18 },
    };

    // By the shot's kind, over the object's row: a shot in flight keeps the look it was fired with
    // when its walker turns, and an emitter's shot in another cell's slot looks like its own.
    constexpr PictureRow kPictureByKind[] = {
        { 1, 1, 1 },
        { 2, 2, 0 },
        { 12, 12, 8 },
        { 13, 13, 9 },
        { 14, 14, 12 },
        { 15, 15, 13 },
        { 16, 16, 11 },
        { 17, 17, 22 },
        { 18, 18, 10 },
        { 19, 19, 21 },
        { 20, 20, 14 },
        { 21, 21, 23 },
        { 22, 22, 15 },
        { 23, 23, 16 },
        { 24, 24, 17 },
        { 25, 25, 18 },
    };

    void choose_shot_picture(Game& g)
    {
        for (const PictureRow& r : kPictureByObject)
            if (g.i7 >= r.low && g.i7 <= r.high)
                g.i8g = r.picture;
        for (const PictureRow& r : kPictureByKind)
            if (g.i8f >= r.low && g.i8f <= r.high)
                g.i8g = r.picture;
    }

    // ---- the animation sequences as data ------------------------------------------------------

    constexpr int32_t kKeep = std::numeric_limits<int32_t>::min(); // no change / any value

    enum class Plane : uint8_t {
        P2, // the tile (i4)
        P3, // the object (i7)
        P4, // the foreground (i5b)
        P3AtTurnStart, // the object as the turn began (i4b), never stored
    };

    enum class At : uint8_t { Eq, Ge, Lt, Between };

    // One step: when the timer passes the test (and, for a blinker, the value is `from`), the
    // value becomes `value` and the timer restarts at `restart` (either may be kKeep).
    struct Step {
        At at;
        int32_t t, t2;
        int32_t value, restart;
        int32_t from_low = kKeep, from_high = kKeep;
    };

    constexpr Step eq(int32_t t, int32_t value, int32_t restart = kKeep) { return { At::Eq, t, t, value, restart }; }
    constexpr Step ge(int32_t t, int32_t value, int32_t restart = kKeep) { return { At::Ge, t, t, value, restart }; }
    constexpr Step lt(int32_t t, int32_t value) { return { At::Lt, t, t, value, kKeep }; }
    constexpr Step between(int32_t t, int32_t t2, int32_t value) { return { At::Between, t, t2, value, kKeep }; }
    constexpr Step restart_at(int32_t t, int32_t restart) { return eq(t, kKeep, restart); }
    constexpr Step from(int32_t low, int32_t high, Step s)
    {
        s.from_low = low;
        s.from_high = high;
        return s;
    }
    constexpr Step from(int32_t value, Step s) { return from(value, value, s); }

    struct Values {
        int32_t low, high;
    };

    // What a sequence does before its steps, on the room-entry frame.
    enum class Start : uint8_t {
        None,
        EntryValue, // time = 0: the value becomes `start_value`
        RowByRow, // time = 0: the value becomes `start_value`, the timer minus (row - 1)
        RandomPhase, // new_xy = 3: the timer becomes a random whole number below `start_value`
    };

    struct Sequence {
        Plane plane;
        Values group, group2; // the values it acts on (group2.low > group2.high when unused)
        std::span<const Step> steps;
        Start start = Start::None;
        int32_t start_value = 0;
    };

    constexpr Values kNone { 1, 0 };

    // Two-picture blinkers: each step tests the value and the timer.
    constexpr Step kTeleporterTile[]
        = { from(1, eq(5, 2)), from(2, eq(10, 1)), from(1, eq(15, 2)), from(2, ge(20, 1, 0)) };
    constexpr Step kOpenExit[] = { from(3, eq(3, 4)), from(4, ge(6, 3, 0)) };
    constexpr Step kWeaponItem[] = { from(6, eq(0, 5)), from(5, ge(5, 6, -5)) };
    constexpr Step kEnergyItem[] = { from(210, eq(0, 209)), from(209, ge(5, 210, -5)), from(209, 210, lt(0, 210)) };
    constexpr Step kChipItem[] = { from(8, eq(0, 7)), from(7, ge(5, 8, -5)), from(7, 8, lt(0, 8)) };
    constexpr Step kBlock252[] = { from(252, eq(0, 253)), from(253, eq(3, 252, -15)) };
    constexpr Step kBlock254[] = { from(254, eq(0, 255)), from(255, ge(5, 254, -5)) };
    constexpr Step kBlock367[] = { from(367, eq(0, 368)), from(368, ge(5, 367, -5)) };
    constexpr Step kBlock369[] = { from(369, eq(0, 370)), from(370, ge(5, 369, -5)) };
    constexpr Step kObject293[] = { from(293, eq(0, 294)), from(294, ge(5, 293, -5)) };
    constexpr Step kTile238[] = { from(238, eq(0, 239)), from(239, ge(5, 238, -5)) };

    // Group sequences: the group is tested once, then the steps test only the timer, in order.
    constexpr Step kTile236[] = { ge(0, 236), ge(65, 237), ge(129, 236, 0) };
    constexpr Step kTile240[]
        = { ge(0, 246), ge(2, 247), ge(4, 248), ge(6, 247), ge(8, 246), ge(10, 240), eq(120, 246, 0) };
    constexpr Step kHazard37[]
        = { eq(2, 38), eq(3, 39), eq(4, 40), eq(5, 41), eq(6, 40), eq(7, 39), eq(8, 38), eq(9, 37), restart_at(19, 1) };
    constexpr Step kHazard33[] = { eq(3, 34), eq(5, 35), eq(7, 36), eq(9, 35), eq(11, 34), eq(13, 33, 1) };
    constexpr Step kShootable43[] = { eq(4, 44), eq(7, 45), eq(10, 44), ge(13, 43, 1) };
    constexpr Step kIntercom[] = { eq(10, 216), eq(19, 217, 1) };
    constexpr Step kHazard64[] = { eq(3, 65), eq(5, 66), eq(22, 65), eq(24, 64, 1) };
    constexpr Step kHazard67[] = { eq(3, 68), eq(5, 69), eq(10, 68), eq(12, 67, 1) };
    constexpr Step kHazard70[] = { eq(3, 71), eq(5, 72), eq(10, 71), eq(12, 70, 1) };
    constexpr Step kShootable74[] = { eq(2, 75), eq(3, 76), eq(4, 74, 1) };
    constexpr Step kHazard77[] = { eq(1, 78), eq(2, 79), eq(3, 80), eq(4, 81), eq(5, 82), eq(12, 81), eq(13, 80),
        eq(14, 79), eq(15, 78), eq(16, 77), restart_at(56, 0) };
    constexpr Step kHazard83[] = { eq(1, 84), eq(2, 85), eq(3, 86), eq(4, 87), eq(5, 88), eq(12, 87), eq(13, 86),
        eq(14, 85), eq(15, 84), eq(16, 83), restart_at(56, 0) };
    constexpr Step kHazard89[]
        = { eq(1, 90), eq(2, 91), eq(3, 92), eq(4, 93), eq(5, 94), eq(6, 95), eq(7, 96), eq(8, 89, 0) };
    constexpr Step kTimedHazard[] = { eq(0, 12), eq(9, 13), eq(43, 12), eq(52, 11), restart_at(69, -1) };
    constexpr Step kHazard101[] = { eq(1, 102), eq(2, 103), eq(3, 104), eq(4, 105), eq(5, 106), eq(6, 105), eq(7, 104),
        eq(8, 103), eq(9, 102), eq(10, 101), restart_at(30, 0) };
    constexpr Step kHazard107[] = { eq(1, 108), eq(2, 109), eq(3, 110), eq(4, 111), eq(5, 112), eq(6, 111), eq(7, 110),
        eq(8, 109), eq(9, 108), eq(10, 107), restart_at(30, 0) };
    constexpr Step kHazard113[]
        = { eq(0, 114), eq(1, 115), eq(2, 116), eq(3, 117), eq(4, 118), eq(5, 113), restart_at(37, -1) };
    constexpr Step kShootable128[] = { between(0, 1, 128), between(2, 3, 129), between(4, 5, 130), between(6, 7, 131),
        between(8, 9, 132), between(10, 11, 133), restart_at(11, -1) };
    constexpr Step kShootable135[] = { between(0, 1, 135), between(2, 3, 136), between(4, 5, 137), between(6, 7, 138),
        between(8, 9, 139), between(10, 11, 140), restart_at(11, -1) };
    constexpr Step kShootable142[] = { between(0, 1, 142), between(2, 3, 143), between(4, 5, 144), between(6, 7, 145),
        between(8, 9, 146), between(10, 11, 147), restart_at(11, -1) };
    constexpr Step kShootable149[] = { between(0, 1, 149), between(2, 3, 150), between(4, 5, 151), between(6, 7, 152),
        between(8, 9, 153), between(10, 11, 154), restart_at(11, -1) };
    constexpr Step kObject157[] = { eq(-1, 158), eq(0, 159), eq(1, 160), eq(2, 161), eq(3, 162), ge(4, 163),
        eq(21, 162), eq(22, 161), eq(23, 160), eq(24, 159), eq(25, 158), ge(26, 157), restart_at(42, -1) };
    constexpr Step kHazard164[] = { lt(-1, 164), eq(-1, 165), eq(0, 166), eq(1, 167), eq(2, 168), eq(3, 169),
        eq(4, 168), eq(5, 167), eq(6, 166), eq(7, 165), ge(8, 164), restart_at(21, -2) };
    constexpr Step kHazard170[]
        = { lt(0, 170), eq(0, 171), eq(2, 172), eq(4, 173), eq(6, 174), eq(8, 175), eq(10, 170), restart_at(37, -1) };
    constexpr Step kHazard176[] = { eq(0, 176), eq(1, 177), eq(2, 178), eq(3, 179), eq(4, 180), eq(13, 179),
        eq(14, 178), eq(15, 177), eq(16, 176), restart_at(47, -1) };
    constexpr Step kHazard181[] = { eq(0, 187), eq(1, 186), eq(2, 185), eq(3, 184), eq(4, 183), eq(5, 182), eq(6, 181),
        eq(7, 182), eq(8, 183), eq(9, 184), eq(10, 185), eq(11, 186), eq(12, 187, 0) };
    // Works on the start-of-turn copy, which is never stored: only its timer restart shows.
    constexpr Step kObject246[] = { eq(0, 246), eq(2, 247), eq(4, 248), eq(6, 295), restart_at(133, -1) };
    constexpr Step kHazard196[] = { eq(0, 196), eq(1, 197), eq(2, 198), eq(3, 199), eq(4, 198), eq(5, 197, -1) };
    constexpr Step kHazard204[] = { lt(0, 290), eq(0, 204), eq(1, 205), eq(2, 206), eq(3, 207), eq(4, 208), eq(36, 207),
        eq(37, 206), eq(38, 205), eq(39, 204), eq(40, 290), restart_at(57, -1) };
    constexpr Step kHazardTile333[] = { lt(-1, 333), eq(-1, 334), eq(0, 335), eq(1, 336), eq(2, 337), eq(3, 338),
        eq(4, 337), eq(5, 336), eq(6, 335), eq(7, 334), ge(8, 333), restart_at(21, -2) };
    constexpr Step kHazardTile339[] = { eq(0, 339), eq(1, 340), eq(2, 341), eq(3, 342), eq(4, 343), eq(13, 342),
        eq(14, 341), eq(15, 340), eq(16, 339), restart_at(47, -1) };

    // The sequences that run from the table, by their place in the order (orders 2 and 18, the
    // teleporter object and the flicker tile, have rules of their own).
    const Sequence kOrder1 { Plane::P2, { 1, 2 }, kNone, kTeleporterTile };
    const Sequence kOrders3To17[] = {
        { Plane::P2, { 3, 4 }, kNone, kOpenExit }, // 3
        { Plane::P2, { 5, 6 }, kNone, kWeaponItem }, // 4
        { Plane::P3, { 209, 210 }, kNone, kEnergyItem }, // 5
        { Plane::P2, { 7, 8 }, kNone, kChipItem }, // 6
        { Plane::P2, { 252, 253 }, kNone, kBlock252 }, // 7
        { Plane::P2, { 254, 255 }, kNone, kBlock254 }, // 8
        { Plane::P2, { 367, 368 }, kNone, kBlock367 }, // 9
        { Plane::P2, { 369, 370 }, kNone, kBlock369 }, // 10
        { Plane::P3, { 293, 294 }, kNone, kObject293 }, // 11
        { Plane::P2, { 236, 237 }, kNone, kTile236, Start::RandomPhase, 129 }, // 12
        { Plane::P2, { 238, 239 }, kNone, kTile238 }, // 13
        { Plane::P2, { 240, 240 }, { 246, 248 }, kTile240, Start::RandomPhase, 120 }, // 14
        { Plane::P3, { 37, 41 }, kNone, kHazard37, Start::RowByRow, 37 }, // 15
        { Plane::P3, { 33, 36 }, kNone, kHazard33 }, // 16
        { Plane::P3, { 43, 45 }, kNone, kShootable43 }, // 17
    };
    const Sequence kOrders19To44[] = {
        { Plane::P3, { 216, 217 }, kNone, kIntercom }, // 19
        { Plane::P3, { 64, 66 }, kNone, kHazard64 }, // 20
        { Plane::P3, { 67, 69 }, kNone, kHazard67 }, // 21
        { Plane::P3, { 70, 72 }, kNone, kHazard70 }, // 22
        { Plane::P3, { 74, 76 }, kNone, kShootable74 }, // 23
        { Plane::P3, { 77, 82 }, kNone, kHazard77 }, // 24
        { Plane::P3, { 83, 88 }, kNone, kHazard83 }, // 25
        { Plane::P3, { 89, 96 }, kNone, kHazard89 }, // 26
        { Plane::P4, { 11, 13 }, kNone, kTimedHazard }, // 27
        { Plane::P3, { 101, 106 }, kNone, kHazard101, Start::EntryValue, 101 }, // 28
        { Plane::P3, { 107, 112 }, kNone, kHazard107, Start::EntryValue, 107 }, // 29
        { Plane::P3, { 113, 118 }, kNone, kHazard113 }, // 30
        { Plane::P3, { 128, 133 }, kNone, kShootable128 }, // 31
        { Plane::P3, { 135, 140 }, kNone, kShootable135 }, // 32
        { Plane::P3, { 142, 147 }, kNone, kShootable142 }, // 33
        { Plane::P3, { 149, 154 }, kNone, kShootable149 }, // 34
        { Plane::P3, { 157, 163 }, kNone, kObject157 }, // 35
        { Plane::P3, { 164, 169 }, kNone, kHazard164 }, // 36
        { Plane::P3, { 170, 175 }, kNone, kHazard170 }, // 37
        { Plane::P3, { 176, 180 }, kNone, kHazard176 }, // 38
        { Plane::P3, { 181, 187 }, kNone, kHazard181 }, // 39
        { Plane::P3AtTurnStart, { 246, 248 }, { 295, 295 }, kObject246 }, // 40
        { Plane::P3, { 196, 199 }, kNone, kHazard196 }, // 41
        { Plane::P3, { 204, 208 }, { 290, 290 }, kHazard204 }, // 42
        { Plane::P2, { 333, 338 }, kNone, kHazardTile333 }, // 43
        { Plane::P2, { 339, 343 }, kNone, kHazardTile339 }, // 44
    };

    int32_t& value_of(Game& g, Plane plane)
    {
        switch (plane) {
        case Plane::P2:
            return g.i4;
        case Plane::P3:
            return g.i7;
        case Plane::P4:
            return g.i5b;
        case Plane::P3AtTurnStart:
            break;
        }
        return g.i4b;
    }

    bool in(int32_t v, Values r) { return v >= r.low && v <= r.high; }

    bool timer_passes(const Step& s, int32_t timer)
    {
        switch (s.at) {
        case At::Eq:
            return timer == s.t;
        case At::Ge:
            return timer >= s.t;
        case At::Lt:
            return timer < s.t;
        case At::Between:
            break;
        }
        return timer >= s.t && timer <= s.t2;
    }

    // The row (1..8) of the cell taking its turn, from its top edge.
    int32_t current_row(const Game& g)
    {
        for (int r = 1; r <= rooms::kRows; ++r)
            if (g.i == g.b[r])
                return r;
        return 1;
    }

    void run(Game& g, const Sequence& s)
    {
        int32_t& value = value_of(g, s.plane);
        if (!in(value, s.group) && !in(value, s.group2))
            return;
        switch (s.start) {
        case Start::None:
            break;
        case Start::EntryValue:
            if (g.time == 0)
                value = s.start_value;
            break;
        case Start::RowByRow:
            // Each row starts one frame after the row above it.
            if (g.time == 0) {
                value = s.start_value;
                g.i4a = -(current_row(g) - 1);
            }
            break;
        case Start::RandomPhase:
            if (g.new_xy == 3)
                g.i4a = static_cast<int32_t>(pl::Rnd(0.0f, static_cast<float>(s.start_value)));
            break;
        }
        for (const Step& step : s.steps) {
            if (step.from_low != kKeep && (value < step.from_low || value > step.from_high))
                continue;
            if (!timer_passes(step, g.i4a))
                continue;
            if (step.value != kKeep)
                value = step.value;
            if (step.restart != kKeep)
                g.i4a = step.restart;
        }
    }

    // The teleporter object counts on its time parameter, not on the cell timer, and blinks in
    // step with the teleporter tiles whatever that parameter was placed at.
    void teleporter_object(Game& g)
    {
        if (g.i7 != g.teleport3a && g.i7 != g.teleport3b)
            return;
        g.i7b += 1;
        if (g.time == 0) {
            g.i7b = 9;
            g.i7 = g.teleport3b;
        }
        if (g.i7 == g.teleport3a && g.i7b == 5)
            g.i7 = g.teleport3b;
        if (g.i7 == g.teleport3b && g.i7b == 10)
            g.i7 = g.teleport3a;
        if (g.i7 == g.teleport3a && g.i7b == 15)
            g.i7 = g.teleport3b;
        if (g.i7 == g.teleport3b && g.i7b >= 20) {
            g.i7 = g.teleport3a;
            g.i7b = 0;
        }
    }

    // A flicker tile flickers only once its cell's object is gone, replaced or hit: it switches
    // at random, at the latest when the timer reaches 5.
    void flicker_tile(Game& g)
    {
        if (g.i20 <= 0 || (g.i4 != 62 && g.i4 != 63))
            return;
        if (static_cast<float>(g.i4a) > pl::Rnd(0.0f, 5.0f)) {
            g.i4 = g.i4 == 62 ? 63 : 62;
            g.i4a = 0;
        }
    }

    void animate(Game& g)
    {
        run(g, kOrder1);
        // On the room-entry frame every teleporter tile starts in step with the others.
        if (g.time == 0 && (g.i4 == g.mig[1] || g.i4 == g.mig[2])) {
            g.i4 = g.mig[2];
            g.i4a = 9;
        }
        teleporter_object(g);
        for (const Sequence& s : kOrders3To17)
            run(g, s);
        flicker_tile(g);
        for (const Sequence& s : kOrders19To44)
            run(g, s);
    }

} // namespace

void shot_pictures_and_animations(Game& g)
{
    choose_shot_picture(g);
    animate(g);
    // Guns, walkers, flyers and emitters count their periods and pauses on the fire counter.
    if (g.i7b >= 1)
        g.i8c += 1;
    g.i4a += 1;
}

} // namespace game
