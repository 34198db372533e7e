// What kills the hero in a cell's turn: the cell's enemy shot, measured by the box of its
// picture, then the cell's objects, hazard tiles and timed foreground hazards by contact. The
// first hit wins: it sets `death`, and from then on no test acts until the hero respawns. Last,
// in every turn, the fate of the cell's object shows: removed or replaced.
#include "game/enemies/enemy_rules.h"
#include "game/state/cell_effects.h"
#include "game/state/game.h"

#include <cstdint>
#include <limits>

namespace game {

namespace {

    // ---- the enemy shot's picture: where it stops against a wall, and its hit box ----------

    struct ShotPicture {
        int32_t npxd, npyd; // impact offset from the corner of the solid tile it hits
        int32_t npcx1, npcx2, npcy1, npcy2; // hit box, from the shot's x and y
    };

    constexpr ShotPicture kShotPictures[24] = {
        { 37, 0, 10, 36, 14, 26 }, // 0: family-1 walker, flying left
        { -37, 0, 10, 36, 14, 26 }, // 1: family-1 walker, flying right
        { 0, 0, 18, 30, 12, 34 }, // 2: flyer's bomb
        { 40, 0, 4, 42, 12, 34 }, // 3: gun 46
        { -4, -30, 4, 34, 18, 30 }, // 4: gun 50
        { -4, 30, 4, 34, 18, 30 }, // 5: gun 51
        { 0, -40, 4, 44, 10, 40 }, // 6: gun 52
        { -28, 0, 10, 28, 8, 48 }, // 7: gun 53
        { 32, -8, 16, 28, 10, 38 }, // 8: family-2 walker, flying left
        { -30, -8, 16, 28, 10, 38 }, // 9: family-2 walker, flying right
        { 36, 0, 12, 38, 2, 46 }, // 10: gun 99
        { 0, -34, 2, 46, 10, 36 }, // 11: gun 97
        { -36, 2, 10, 36, 18, 30 }, // 12: family-3 walker, flying right
        { 38, 2, 10, 36, 18, 30 }, // 13: family-3 walker, flying left
        { 38, -4, 10, 34, 14, 30 }, // 14: gun 192
        { 40, 0, 8, 34, 10, 40 }, // 15: emitter 200
        { -38, 0, 12, 38, 10, 40 }, // 16: emitters 201 and 281
        { 4, 40, 3, 44, 28, 34 }, // 17: vertical gun 202
        { 4, -36, 3, 44, 10, 16 }, // 18: vertical gun 203
        { -40, 0, 4, 42, 12, 34 }, // 19: gun 47
        { 28, 0, 20, 38, 8, 48 }, // 20: gun 54
        { -38, 0, 12, 38, 2, 46 }, // 21: gun 100
        { 0, 38, 2, 46, 10, 36 }, // 22: gun 98
        { -34, -4, 10, 34, 14, 30 }, // 23: gun 193
    };

    // A picture outside the strip has no row: the box and offset of the last shot measured stay.
    void load_shot_picture(Game& g)
    {
        if (g.i8g < 0 || g.i8g >= 24)
            return;
        const ShotPicture& p = kShotPictures[g.i8g];
        g.npxd = p.npxd;
        g.npyd = p.npyd;
        g.npcx1 = p.npcx1;
        g.npcx2 = p.npcx2;
        g.npcy1 = p.npcy1;
        g.npcy2 = p.npcy2;
    }

    // Two ranges meet when each starts before the other ends (strictly).
    bool meet(int32_t a, int32_t b, int32_t c, int32_t d) { return b > c && a < d; }

    // ---- contact hazards as data -------------------------------------------------------------

    enum class Tested : uint8_t {
        Object, // the object as the rules of this turn left it (i7)
        ObjectAtTurnStart, // the object as the turn began (i4b)
        Plane2, // the tile (i4)
        Plane4, // the foreground (i5b)
    };

    enum class Only : uint8_t {
        Always,
        TimerIs, // the animation timer is `a`
        TimerFrom, // the animation timer is `a` to `b`
        TileNotShot, // the cell's tile is still there (zatichka 0)
    };

    // Ends of a hero range: from his picture's place (xpos2, ypos2) or from his own (xpos, ypos).
    enum class Hero : uint8_t { X2, X, Y2, Y };
    struct HeroRange {
        Hero low_from;
        int32_t low;
        Hero high_from;
        int32_t high;
    };
    constexpr HeroRange kBodyAcross { Hero::X2, 16, Hero::X2, 32 };
    constexpr HeroRange kBodyDown { Hero::Y2, 0, Hero::Y2, 84 };
    constexpr HeroRange kStandingDown { Hero::Y, 0, Hero::Y, 84 };
    constexpr HeroRange across2(int32_t low, int32_t high) { return { Hero::X2, low, Hero::X2, high }; }

    // Ends of an object range: from the object's x (X), the cell's left edge (L), the cell's top
    // (T) or the block's top (Y).
    enum class Obj : uint8_t { X, L, T, Y };
    struct ObjRange {
        Obj from;
        int32_t low, high;
    };

    // Where the explosion of a hit stands: at the hero, or at the object.
    enum class BoomX : uint8_t { HeroX, X, L };
    enum class BoomY : uint8_t { HeroY, T, BlockDebris }; // BlockDebris: Y + prp3
    struct Boom {
        int slot; // 0: no explosion
        int32_t frame;
        BoomX x_from;
        int32_t dx;
        BoomY y_from;
        int32_t dy;
    };
    constexpr Boom kNoBoom { 0, 0, BoomX::HeroX, 0, BoomY::HeroY, 0 };
    constexpr Boom kAtHero { 1, 9, BoomX::HeroX, 0, BoomY::HeroY, 0 };
    constexpr Boom kAtBlock { 1, 9, BoomX::X, 0, BoomY::BlockDebris, 0 };

    constexpr int32_t kKeepState = std::numeric_limits<int32_t>::min();
    constexpr int32_t kNormalPictures = 28; // the hero can be killed while his picture is below
    constexpr int32_t kLatePictures = 34; // ... and by the floor spikes a little longer

    struct Hazard {
        Tested tested;
        int32_t low, high; // tested values
        Only only;
        int32_t a, b;
        HeroRange hero_across;
        ObjRange across;
        HeroRange hero_down;
        ObjRange down;
        Boom boom;
        int32_t state = kKeepState; // what the object state becomes
        int32_t pictures = kNormalPictures;
    };

    constexpr Hazard object(int32_t low, int32_t high, HeroRange ha, ObjRange oa, HeroRange hd, ObjRange od, Boom boom,
        int32_t state = kKeepState)
    {
        return { Tested::Object, low, high, Only::Always, 0, 0, ha, oa, hd, od, boom, state };
    }
    constexpr Hazard at_turn_start(int32_t low, int32_t high, HeroRange ha, ObjRange oa, HeroRange hd, ObjRange od,
        Boom boom, int32_t state = kKeepState)
    {
        Hazard h = object(low, high, ha, oa, hd, od, boom, state);
        h.tested = Tested::ObjectAtTurnStart;
        return h;
    }
    constexpr Hazard only(Only o, int32_t a, int32_t b, Hazard h)
    {
        h.only = o;
        h.a = a;
        h.b = b;
        return h;
    }
    constexpr Hazard on_plane(Tested t, Hazard h)
    {
        h.tested = t;
        return h;
    }
    constexpr Hazard late(Hazard h)
    {
        h.pictures = kLatePictures;
        return h;
    }
    constexpr Boom at_object(int slot, int32_t frame, BoomX x, int32_t dx, int32_t dy)
    {
        return { slot, frame, x, dx, BoomY::T, dy };
    }
    constexpr Boom at_hero_plus(int32_t dy) { return { 1, 9, BoomX::HeroX, 0, BoomY::HeroY, dy }; }

    constexpr ObjRange X(int32_t low, int32_t high) { return { Obj::X, low, high }; }
    constexpr ObjRange L(int32_t low, int32_t high) { return { Obj::L, low, high }; }
    constexpr ObjRange T(int32_t low, int32_t high) { return { Obj::T, low, high }; }
    constexpr ObjRange Y(int32_t low, int32_t high) { return { Obj::Y, low, high }; }

    constexpr HeroRange kB = kBodyAcross;
    constexpr HeroRange kD = kBodyDown;
    constexpr HeroRange kS = kStandingDown;
    constexpr HeroRange kSpikeAcross { Hero::X2, 8, Hero::X, 32 }; // objects 84 to 88
    constexpr HeroRange kFeetAcross { Hero::X, 16, Hero::X, 32 }; // objects 204 to 208, 290

    // In the order they are tried.
    constexpr Hazard kHazards[] = {
        object(1, 25, across2(-31, 31), X(0, 0), kD, T(20, 40), at_object(20, 0, BoomX::X, 0, 0), 1), // walker 1
        object(27, 28, across2(-21, 21), X(0, 0), kD, T(20, 38), at_object(20, 0, BoomX::X, 0, 0), 1), // flyer
        object(38, 38, across2(12, 36), L(14, 34), kD, T(0, 48), kAtHero),
        object(39, 39, across2(12, 36), L(12, 36), kD, T(0, 48), kAtHero),
        object(40, 40, across2(12, 36), L(10, 38), kD, T(0, 48), kAtHero),
        object(41, 41, across2(12, 36), L(8, 40), kD, T(0, 48), kAtHero),
        object(33, 36, across2(20, 28), L(0, 48), kS, T(40, 48), at_object(20, 0, BoomX::L, 0, 16), 1),
        object(55, 62, kB, X(0, 48), kD, T(20, 38), at_object(1, 9, BoomX::X, 0, 0), 1), // walker 2
        object(64, 66, kB, X(2, 46), kS, T(38, 48), at_object(1, 9, BoomX::X, 0, 16), 1),
        object(67, 69, kB, X(10, 38), kD, T(18, 48), at_hero_plus(36)),
        object(70, 72, kB, X(10, 38), kD, T(0, 22), kAtHero),
        object(73, 73, kB, X(16, 38), kD, Y(18, 42), kAtBlock, -2), // falling block
        object(78, 78, kB, X(2, 46), kD, T(0, 16), kAtHero),
        object(79, 79, kB, X(2, 46), kD, T(0, 24), kAtHero),
        object(80, 80, kB, X(2, 46), kD, T(0, 32), kAtHero),
        object(81, 81, kB, X(2, 46), kD, T(0, 40), kAtHero),
        object(82, 82, kB, X(2, 46), kD, T(0, 48), kAtHero),
        object(84, 84, kSpikeAcross, X(0, 16), kD, T(2, 46), at_hero_plus(48)),
        object(85, 85, kSpikeAcross, X(0, 24), kD, T(2, 46), at_hero_plus(48)),
        object(86, 86, kSpikeAcross, X(0, 32), kD, T(2, 46), at_hero_plus(48)),
        object(87, 87, kSpikeAcross, X(0, 40), kD, T(2, 46), at_hero_plus(48)),
        object(88, 88, kSpikeAcross, X(0, 48), kD, T(2, 46), at_hero_plus(48)),
        object(89, 89, kB, X(4, 44), kD, T(8, 40), kNoBoom),
        object(90, 90, kB, X(6, 42), kD, T(6, 42), kNoBoom),
        object(91, 91, kB, X(10, 38), kD, T(4, 44), kNoBoom),
        object(92, 92, kB, X(18, 28), kD, T(2, 46), kNoBoom),
        object(93, 93, kB, X(22, 26), kD, T(0, 48), kNoBoom),
        object(94, 94, kB, X(18, 28), kD, T(2, 46), kNoBoom),
        object(95, 95, kB, X(10, 38), kD, T(4, 44), kNoBoom),
        object(96, 96, kB, X(6, 42), kD, T(6, 42), kNoBoom),
        object(102, 106, kB, X(2, 46), kD, T(4, 44), kAtHero),
        only(Only::TimerIs, 1, 1, object(101, 101, kB, X(2, 46), kD, T(4, 44), kAtHero)),
        object(108, 112, kB, X(4, 44), kD, T(2, 46), kAtHero),
        only(Only::TimerIs, 1, 1, object(107, 107, kB, X(4, 44), kD, T(2, 46), kAtHero)),
        object(115, 118, kB, X(4, 44), kS, T(32, 48), kAtHero),
        object(119, 126, kB, X(0, 48), kD, T(20, 48), kAtHero), // walker 3
        object(165, 165, across2(12, 36), L(22, 26), kD, T(0, 48), kAtHero),
        object(166, 166, across2(12, 36), L(18, 30), kD, T(0, 48), kAtHero),
        object(167, 167, across2(12, 36), L(14, 34), kD, T(0, 48), kAtHero),
        object(168, 168, across2(12, 36), L(10, 38), kD, T(0, 48), kAtHero),
        object(169, 169, across2(12, 36), L(8, 40), kD, T(0, 48), kAtHero),
        only(Only::TimerIs, 36, 36, object(170, 170, kB, X(18, 28), kD, T(30, 48), kAtHero)),
        object(171, 171, kB, X(18, 28), kD, T(30, 48), kAtHero),
        object(172, 172, kB, X(14, 30), kD, T(8, 48), kAtHero),
        object(173, 173, kB, X(14, 30), kD, T(4, 40), kAtHero),
        object(174, 174, kB, X(12, 32), kD, T(0, 34), kAtHero),
        object(175, 175, kB, X(12, 32), kD, T(0, 16), kAtHero),
        object(179, 179, kB, X(12, 36), kD, T(12, 36), kAtHero),
        object(180, 180, kB, X(10, 38), kD, T(10, 38), kAtHero),
        at_turn_start(181, 187, kB, X(0, 48), kS, T(30, 48), at_object(1, 9, BoomX::X, 0, 8), 2),
        at_turn_start(190, 190, kB, X(4, 42), { Hero::Y2, 20, Hero::Y2, 84 }, Y(26, 36), kAtBlock, -2),
        at_turn_start(191, 191, kB, X(4, 42), kD, Y(38, 48), kAtBlock, -2),
        at_turn_start(196, 199, kB, X(-2, 50), kS, T(30, 48), at_object(1, 9, BoomX::X, 0, 8), 1),
        at_turn_start(200, 201, kB, X(-2, 50), kD, T(20, 40), kAtHero), // timed emitters
        at_turn_start(202, 203, kB, X(6, 44), kD, T(0, 48), kAtHero), // vertical guns
        late(only(Only::TimerIs, 0, 0, object(290, 290, kFeetAcross, X(6, 42), kS, T(44, 48), kAtHero))),
        late(object(204, 204, kFeetAcross, X(6, 42), kS, T(44, 48), kAtHero)),
        object(205, 205, kFeetAcross, X(6, 42), kS, T(40, 48), kAtHero),
        object(206, 206, kFeetAcross, X(6, 42), kS, T(32, 48), kAtHero),
        object(207, 207, kFeetAcross, X(6, 42), kS, T(18, 48), kAtHero),
        object(208, 208, kFeetAcross, X(6, 42), kS, T(8, 48), kAtHero),
        object(29, 30, across2(8, 36), L(24, 28), kD, T(16, 38), kNoBoom), // cycling trap
        object(31, 31, across2(-8, 36), L(24, 28), kD, T(16, 38), kNoBoom),
        on_plane(Tested::Plane4, object(13, 13, kB, L(-2, 50), kD, T(0, 48), kNoBoom)), // timed hazard
        on_plane(Tested::Plane4, only(Only::TimerFrom, 37, 51, object(12, 12, kB, L(-2, 50), kD, T(0, 48), kNoBoom))),
        on_plane(Tested::Plane2, object(334, 334, kB, X(22, 26), kD, T(0, 48), kAtHero)), // hazard tiles
        on_plane(Tested::Plane2, object(335, 335, kB, X(18, 30), kD, T(0, 48), kAtHero)),
        on_plane(Tested::Plane2, object(336, 336, kB, X(14, 34), kD, T(0, 48), kAtHero)),
        on_plane(Tested::Plane2, object(337, 337, kB, X(10, 38), kD, T(0, 48), kAtHero)),
        on_plane(Tested::Plane2, object(338, 338, kB, X(8, 40), kD, T(0, 48), kAtHero)),
        on_plane(
            Tested::Plane2, only(Only::TileNotShot, 0, 0, object(342, 342, kB, X(12, 36), kD, T(12, 36), kAtHero))),
        on_plane(
            Tested::Plane2, only(Only::TileNotShot, 0, 0, object(343, 343, kB, X(10, 38), kD, T(10, 38), kAtHero))),
    };

    int32_t tested_value(const Game& g, Tested t)
    {
        switch (t) {
        case Tested::Object:
            return g.i7;
        case Tested::ObjectAtTurnStart:
            return g.i4b;
        case Tested::Plane2:
            return g.i4;
        case Tested::Plane4:
            break;
        }
        return g.i5b;
    }

    bool holds(const Game& g, const Hazard& h)
    {
        switch (h.only) {
        case Only::Always:
            return true;
        case Only::TimerIs:
            return g.i4a == h.a;
        case Only::TimerFrom:
            return g.i4a >= h.a && g.i4a <= h.b;
        case Only::TileNotShot:
            break;
        }
        return g.i5 == 0;
    }

    int32_t hero_end(const Game& g, Hero from, int32_t offset)
    {
        switch (from) {
        case Hero::X2:
            return g.xpos2 + offset;
        case Hero::X:
            return g.xpos + offset;
        case Hero::Y2:
            return g.ypos2 + offset;
        case Hero::Y:
            break;
        }
        return g.ypos + offset;
    }

    int32_t object_origin(const Game& g, Obj from)
    {
        switch (from) {
        case Obj::X:
            return g.i2 + g.i6;
        case Obj::L:
            return g.i2;
        case Obj::T:
            return g.i;
        case Obj::Y:
            break;
        }
        return g.i + g.i6a;
    }

    bool meets(const Game& g, const HeroRange& hero, const ObjRange& obj)
    {
        const int32_t origin = object_origin(g, obj.from);
        return meet(hero_end(g, hero.low_from, hero.low), hero_end(g, hero.high_from, hero.high), origin + obj.low,
            origin + obj.high);
    }

    void explode(Game& g, const Boom& b)
    {
        if (b.slot == 0)
            return;
        int32_t x = g.xpos;
        if (b.x_from == BoomX::X)
            x = g.i2 + g.i6;
        else if (b.x_from == BoomX::L)
            x = g.i2;
        int32_t y = g.ypos;
        if (b.y_from == BoomY::T)
            y = g.i;
        else if (b.y_from == BoomY::BlockDebris)
            y = g.i + g.i6a + g.prp3;
        start_explosion(g, b.slot, b.frame, x + b.dx, y + b.dy);
    }

    bool hero_can_die(const Game& g, int32_t pictures) { return g.death == 0 && g.player_sprite < pictures; }

    // Any slot lying where the hero is kills, whatever its kind: also one already in its
    // impact, which then starts its impact again where it is.
    void shot_against_hero(Game& g)
    {
        if (!hero_can_die(g, kNormalPictures))
            return;
        if (meet(g.xpos2 + 16, g.xpos2 + 32, g.i8 + g.npcx1, g.i8 + g.npcx2)
            && meet(g.ypos2, g.ypos2 + 84, g.i8b + g.npcy1, g.i8b + g.npcy2)) {
            g.death = 1;
            start_explosion(g, 20, 9, g.i8, g.i8b);
            g.i8f = -3;
        }
    }

    void contact_hazards(Game& g)
    {
        for (const Hazard& h : kHazards) {
            if (!hero_can_die(g, h.pictures))
                continue;
            const int32_t v = tested_value(g, h.tested);
            if (v < h.low || v > h.high || !holds(g, h))
                continue;
            if (!meets(g, h.hero_across, h.across) || !meets(g, h.hero_down, h.down))
                continue;
            g.death = 1;
            explode(g, h.boom);
            if (h.state != kKeepState)
                g.i20 = h.state;
        }
    }

    // The object state decides what the object is from now on, on this visit and the next ones.
    void apply_object_fate(Game& g)
    {
        switch (g.i20) {
        case 1:
            g.i7 = 0;
            break;
        case 2:
            g.i7 = 188;
            break;
        case 3:
            g.i7 = 195;
            break;
        case 4:
            g.i7 = 194;
            break;
        case 5:
        case 6:
            g.i7 = 242;
            break;
        default:
            break;
        }
    }

} // namespace

void enemy_shots_and_hazards(Game& g)
{
    load_shot_picture(g);
    // Nothing kills on the room-entry frame.
    if (g.time > 0) {
        shot_against_hero(g);
        contact_hazards(g);
    }
    apply_object_fate(g);
}

} // namespace game
