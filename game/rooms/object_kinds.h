// What a plane value means: the object kinds of the four planes as one table of value ranges.
//
// How to ask it (always by value, never by indexing anything with a raw plane value):
//     kinds::is(kinds::Kind::Walker1, g.cells[k].f4)          // plane 3 value is a family-1 walker
//     kinds::is(kinds::Plane::P3, kinds::Kind::Walker1, v)    // the same, naming the plane too
//     kinds::walker1(v), kinds::solid(v), kinds::patrol_marker_left(v) ...   // shorthands below
//     kinds::name(kinds::Kind::Flyer)                          // "flyer"
// A value may carry several kinds at once (an animated tile can also be a destructible block);
// each rule asks for its own kind. Values that carry no kind of a plane are only drawn.
#pragma once

#include <cstdint>

namespace kinds {

enum class Plane { P1 = 1, P2, P3, P4 };

enum class Kind {
    // plane 1 (tab<k>f)
    Solid, // 0..127: stops the hero, his shots, enemy shots and landing blocks
    EdgeTileRight, // thin wall at the right edge of a solid tile
    EdgeTileLeft, // thin wall at the left edge of a solid tile
    EdgeTile, // either of the two
    Background, // 128..431
    HalfBlockTile, // 159..162; a half block only with t_y1 = -1
    // plane 2 (tab<k>f3)
    Empty2,
    TeleporterTile,
    OpenExit,
    WeaponItem,
    ChipItem,
    CheckpointTile,
    HitMarginTile, // sets the destructible-block hit margins when visited
    ClosedExit,
    ThinWallTile, // level 0 only
    FlickerTile,
    AnimatedTile,
    BlockLandingSupport,
    DestructibleBlock,
    OneWayPlatform,
    HazardTile,
    // plane 3 (tab<k>f4)
    NoObject,
    Walker1, // 1..25
    Walker1FacingLeft, // 1..13
    Walker1FacingRight, // 14..25
    Walker1OnEntry, // 1..26: 26 counts as family 1 when a room is entered
    Flyer, // 27, 28
    FlyerMovingRight, // 27
    FlyerMovingLeft, // 28
    CyclingTrap,
    HazardObject,
    Blade, // 89..96: a hazard a hero shot destroys
    FirePit, // 181..187: the same; a shot leaves its empty pit
    ShootableObject,
    FixedGun,
    Walker2, // 55..62
    Walker2FacingRight, // 55..58
    Walker2FacingLeft, // 59..62
    FallingBlock,
    Walker3, // 119..126
    Walker3FacingLeft, // 119..122
    Walker3FacingRight, // 123..126
    AnimatedObject,
    ReplacementPicture,
    RisingBlock,
    TimedEmitter,
    VerticalGun,
    VerticalGunUp,
    VerticalGunDown,
    EnergyItem,
    Intercom,
    Step,
    StepWallOnLeft, // 219: a wall for a hero facing right
    StepWallOnRight, // 220: a wall for a hero facing left
    TeleporterObject,
    Bridge,
    HalfBridge,
    HalfWall,
    CheckpointObject,
    LandingDebris,
    DarknessObject,
    DrawnAfterMarker, // objects drawn after the checkpoint marker (walkers, flyer, guns 97..100, debris)
    // plane 4 (tab<k>f5)
    PatrolMarkerLeft, // 1
    PatrolMarkerRight, // 2
    PatrolMarkerFarLeft, // 3: half a cell further out
    PatrolMarkerFarRight, // 4
    PatrolMarkerTurn, // 26 (acts only in a few cells, see the patrol rules)
    TimedHazard, // 11..13
    Count
};

struct Range {
    Plane plane;
    Kind kind;
    int32_t low, high; // inclusive
};

// The table. Rows of one kind stand together, on one plane (checked below).
inline constexpr Range kTable[] = {
    // plane 1
    { Plane::P1, Kind::Solid, 0, 127 },
    { Plane::P1, Kind::EdgeTileRight, 7, 7 },
    { Plane::P1, Kind::EdgeTileRight, 31, 31 },
    { Plane::P1, Kind::EdgeTileRight, 52, 52 },
    { Plane::P1, Kind::EdgeTileRight, 75, 75 },
    { Plane::P1, Kind::EdgeTileRight, 102, 102 },
    { Plane::P1, Kind::EdgeTileLeft, 8, 8 },
    { Plane::P1, Kind::EdgeTileLeft, 32, 32 },
    { Plane::P1, Kind::EdgeTileLeft, 53, 53 },
    { Plane::P1, Kind::EdgeTileLeft, 76, 76 },
    { Plane::P1, Kind::EdgeTileLeft, 103, 103 },
    { Plane::P1, Kind::EdgeTile, 7, 8 },
    { Plane::P1, Kind::EdgeTile, 31, 32 },
    { Plane::P1, Kind::EdgeTile, 52, 53 },
    { Plane::P1, Kind::EdgeTile, 75, 76 },
    { Plane::P1, Kind::EdgeTile, 102, 103 },
    { Plane::P1, Kind::Background, 128, 431 },
    { Plane::P1, Kind::HalfBlockTile, 159, 162 },
    // plane 2
    { Plane::P2, Kind::Empty2, 0, 0 },
    { Plane::P2, Kind::TeleporterTile, 1, 2 },
    { Plane::P2, Kind::OpenExit, 3, 4 },
    { Plane::P2, Kind::WeaponItem, 5, 6 },
    { Plane::P2, Kind::ChipItem, 7, 8 },
    { Plane::P2, Kind::CheckpointTile, 9, 9 },
    { Plane::P2, Kind::HitMarginTile, 9, 13 },
    { Plane::P2, Kind::ClosedExit, 10, 10 },
    { Plane::P2, Kind::ClosedExit, 150, 150 },
    { Plane::P2, Kind::ThinWallTile, 52, 52 },
    { Plane::P2, Kind::FlickerTile, 62, 63 },
    { Plane::P2, Kind::AnimatedTile, 236, 237 },
    { Plane::P2, Kind::AnimatedTile, 238, 239 },
    { Plane::P2, Kind::AnimatedTile, 240, 240 },
    { Plane::P2, Kind::AnimatedTile, 246, 248 },
    { Plane::P2, Kind::AnimatedTile, 252, 253 },
    { Plane::P2, Kind::AnimatedTile, 254, 255 },
    { Plane::P2, Kind::AnimatedTile, 367, 368 },
    { Plane::P2, Kind::AnimatedTile, 369, 370 },
    { Plane::P2, Kind::BlockLandingSupport, 239, 240 },
    { Plane::P2, Kind::BlockLandingSupport, 259, 290 },
    { Plane::P2, Kind::DestructibleBlock, 249, 255 },
    { Plane::P2, Kind::DestructibleBlock, 340, 343 },
    { Plane::P2, Kind::DestructibleBlock, 367, 370 },
    { Plane::P2, Kind::OneWayPlatform, 256, 290 },
    { Plane::P2, Kind::HazardTile, 333, 338 },
    { Plane::P2, Kind::HazardTile, 339, 343 },
    // plane 3
    { Plane::P3, Kind::NoObject, 0, 0 },
    { Plane::P3, Kind::Walker1, 1, 25 },
    { Plane::P3, Kind::Walker1FacingLeft, 1, 13 },
    { Plane::P3, Kind::Walker1FacingRight, 14, 25 },
    { Plane::P3, Kind::Walker1OnEntry, 1, 26 },
    { Plane::P3, Kind::Flyer, 27, 28 },
    { Plane::P3, Kind::FlyerMovingRight, 27, 27 },
    { Plane::P3, Kind::FlyerMovingLeft, 28, 28 },
    { Plane::P3, Kind::CyclingTrap, 29, 32 },
    { Plane::P3, Kind::HazardObject, 33, 41 },
    { Plane::P3, Kind::HazardObject, 64, 72 },
    { Plane::P3, Kind::HazardObject, 77, 96 },
    { Plane::P3, Kind::HazardObject, 101, 118 },
    { Plane::P3, Kind::HazardObject, 164, 187 },
    { Plane::P3, Kind::HazardObject, 196, 199 },
    { Plane::P3, Kind::HazardObject, 204, 208 },
    { Plane::P3, Kind::HazardObject, 290, 290 },
    { Plane::P3, Kind::Blade, 89, 96 },
    { Plane::P3, Kind::FirePit, 181, 187 },
    { Plane::P3, Kind::ShootableObject, 43, 45 },
    { Plane::P3, Kind::ShootableObject, 48, 49 },
    { Plane::P3, Kind::ShootableObject, 74, 76 },
    { Plane::P3, Kind::ShootableObject, 128, 133 },
    { Plane::P3, Kind::ShootableObject, 135, 140 },
    { Plane::P3, Kind::ShootableObject, 142, 147 },
    { Plane::P3, Kind::ShootableObject, 149, 154 },
    { Plane::P3, Kind::ShootableObject, 156, 156 },
    { Plane::P3, Kind::ShootableObject, 282, 283 },
    { Plane::P3, Kind::FixedGun, 46, 47 },
    { Plane::P3, Kind::FixedGun, 50, 54 },
    { Plane::P3, Kind::FixedGun, 97, 100 },
    { Plane::P3, Kind::FixedGun, 192, 193 },
    { Plane::P3, Kind::Walker2, 55, 62 },
    { Plane::P3, Kind::Walker2FacingRight, 55, 58 },
    { Plane::P3, Kind::Walker2FacingLeft, 59, 62 },
    { Plane::P3, Kind::FallingBlock, 73, 73 },
    { Plane::P3, Kind::FallingBlock, 190, 190 },
    { Plane::P3, Kind::Walker3, 119, 126 },
    { Plane::P3, Kind::Walker3FacingLeft, 119, 122 },
    { Plane::P3, Kind::Walker3FacingRight, 123, 126 },
    { Plane::P3, Kind::AnimatedObject, 157, 163 },
    { Plane::P3, Kind::AnimatedObject, 293, 294 },
    { Plane::P3, Kind::ReplacementPicture, 188, 188 },
    { Plane::P3, Kind::ReplacementPicture, 194, 195 },
    { Plane::P3, Kind::ReplacementPicture, 242, 242 },
    { Plane::P3, Kind::RisingBlock, 191, 191 },
    { Plane::P3, Kind::TimedEmitter, 200, 201 },
    { Plane::P3, Kind::TimedEmitter, 281, 281 },
    { Plane::P3, Kind::VerticalGun, 202, 203 },
    { Plane::P3, Kind::VerticalGunUp, 202, 202 },
    { Plane::P3, Kind::VerticalGunDown, 203, 203 },
    { Plane::P3, Kind::EnergyItem, 209, 210 },
    { Plane::P3, Kind::Intercom, 216, 217 },
    { Plane::P3, Kind::Step, 219, 220 },
    { Plane::P3, Kind::StepWallOnLeft, 219, 219 },
    { Plane::P3, Kind::StepWallOnRight, 220, 220 },
    { Plane::P3, Kind::TeleporterObject, 221, 222 },
    { Plane::P3, Kind::Bridge, 223, 223 },
    { Plane::P3, Kind::Bridge, 234, 237 },
    { Plane::P3, Kind::Bridge, 239, 240 },
    { Plane::P3, Kind::Bridge, 256, 259 },
    { Plane::P3, Kind::HalfBridge, 224, 224 },
    { Plane::P3, Kind::HalfWall, 225, 225 },
    { Plane::P3, Kind::CheckpointObject, 245, 245 },
    { Plane::P3, Kind::LandingDebris, 247, 254 },
    { Plane::P3, Kind::DarknessObject, 292, 292 },
    { Plane::P3, Kind::DrawnAfterMarker, 1, 28 },
    { Plane::P3, Kind::DrawnAfterMarker, 55, 62 },
    { Plane::P3, Kind::DrawnAfterMarker, 97, 100 },
    { Plane::P3, Kind::DrawnAfterMarker, 119, 126 },
    { Plane::P3, Kind::DrawnAfterMarker, 247, 254 },
    // plane 4
    { Plane::P4, Kind::PatrolMarkerLeft, 1, 1 },
    { Plane::P4, Kind::PatrolMarkerRight, 2, 2 },
    { Plane::P4, Kind::PatrolMarkerFarLeft, 3, 3 },
    { Plane::P4, Kind::PatrolMarkerFarRight, 4, 4 },
    { Plane::P4, Kind::PatrolMarkerTurn, 26, 26 },
    { Plane::P4, Kind::TimedHazard, 11, 13 },
};

inline constexpr int kRows = static_cast<int>(sizeof(kTable) / sizeof(kTable[0]));
inline constexpr int kKinds = static_cast<int>(Kind::Count);

namespace detail {
    struct Span {
        int first = 0, count = 0;
        Plane plane = Plane::P1;
    };
    struct Spans {
        Span s[kKinds] {};
    };
    constexpr Spans make_spans()
    {
        Spans out {};
        for (int i = 0; i < kRows; ++i) {
            Span& sp = out.s[static_cast<int>(kTable[i].kind)];
            if (sp.count == 0) {
                sp.first = i;
                sp.plane = kTable[i].plane;
            }
            ++sp.count;
        }
        return out;
    }
    inline constexpr Spans kSpans = make_spans();
    constexpr bool rows_grouped()
    {
        for (int k = 0; k < kKinds; ++k) {
            const Span& sp = kSpans.s[k];
            if (sp.count == 0)
                return false; // every kind has at least one row
            for (int i = sp.first; i < sp.first + sp.count; ++i)
                if (static_cast<int>(kTable[i].kind) != k || kTable[i].plane != sp.plane)
                    return false;
        }
        return true;
    }
    static_assert(rows_grouped(), "rows of one kind must stand together, on one plane");

    // Every value a row names lies in 0 .. kValues - 1, so each kind is a set of bits.
    inline constexpr int32_t kValues = 512;
    constexpr bool rows_in_range()
    {
        for (const Range& r : kTable)
            if (r.low < 0 || r.high >= kValues || r.low > r.high)
                return false;
        return true;
    }
    static_assert(rows_in_range(), "a row names values outside the kinds' bit sets");
    struct Bits {
        uint64_t w[kKinds][kValues / 64] {};
    };
    constexpr Bits make_bits()
    {
        Bits out {};
        for (const Range& r : kTable)
            for (int32_t v = r.low; v <= r.high; ++v)
                out.w[static_cast<int>(r.kind)][v >> 6] |= uint64_t { 1 } << (v & 63);
        return out;
    }
    inline constexpr Bits kBits = make_bits();
} // namespace detail

// Does `value` carry `kind`? (One bit of the table below: the rules ask this for every cell of
// every frame.)
constexpr bool is(Kind kind, int32_t value)
{
    if (value < 0 || value >= detail::kValues)
        return false;
    const auto v = static_cast<uint32_t>(value);
    return ((detail::kBits.w[static_cast<int>(kind)][v >> 6] >> (v & 63u)) & 1u) != 0;
}
// The same, for a value of `plane`: false when the kind belongs to another plane.
constexpr bool is(Plane plane, Kind kind, int32_t value)
{
    return detail::kSpans.s[static_cast<int>(kind)].plane == plane && is(kind, value);
}

// A short name for the overlays and messages ("family-1 walker").
const char* name(Kind kind);

// Shorthands for the kinds the rules ask about (any other kind: is(Kind::..., v)).
constexpr bool solid(int32_t v) { return is(Kind::Solid, v); }
constexpr bool edge_tile_right(int32_t v) { return is(Kind::EdgeTileRight, v); }
constexpr bool edge_tile_left(int32_t v) { return is(Kind::EdgeTileLeft, v); }
constexpr bool edge_tile(int32_t v) { return is(Kind::EdgeTile, v); }
constexpr bool background(int32_t v) { return is(Kind::Background, v); }
constexpr bool half_block_tile(int32_t v) { return is(Kind::HalfBlockTile, v); }
constexpr bool teleporter_tile(int32_t v) { return is(Kind::TeleporterTile, v); }
constexpr bool open_exit(int32_t v) { return is(Kind::OpenExit, v); }
constexpr bool weapon_item(int32_t v) { return is(Kind::WeaponItem, v); }
constexpr bool chip_item(int32_t v) { return is(Kind::ChipItem, v); }
constexpr bool checkpoint_tile(int32_t v) { return is(Kind::CheckpointTile, v); }
constexpr bool hit_margin_tile(int32_t v) { return is(Kind::HitMarginTile, v); }
constexpr bool closed_exit(int32_t v) { return is(Kind::ClosedExit, v); }
constexpr bool thin_wall_tile(int32_t v) { return is(Kind::ThinWallTile, v); }
constexpr bool flicker_tile(int32_t v) { return is(Kind::FlickerTile, v); }
constexpr bool block_landing_support(int32_t v) { return is(Kind::BlockLandingSupport, v); }
constexpr bool destructible_block(int32_t v) { return is(Kind::DestructibleBlock, v); }
constexpr bool one_way_platform(int32_t v) { return is(Kind::OneWayPlatform, v); }
constexpr bool hazard_tile(int32_t v) { return is(Kind::HazardTile, v); }
constexpr bool walker1(int32_t v) { return is(Kind::Walker1, v); }
constexpr bool walker1_facing_left(int32_t v) { return is(Kind::Walker1FacingLeft, v); }
constexpr bool walker1_facing_right(int32_t v) { return is(Kind::Walker1FacingRight, v); }
constexpr bool walker1_on_entry(int32_t v) { return is(Kind::Walker1OnEntry, v); }
constexpr bool flyer(int32_t v) { return is(Kind::Flyer, v); }
constexpr bool flyer_moving_right(int32_t v) { return is(Kind::FlyerMovingRight, v); }
constexpr bool flyer_moving_left(int32_t v) { return is(Kind::FlyerMovingLeft, v); }
constexpr bool cycling_trap(int32_t v) { return is(Kind::CyclingTrap, v); }
constexpr bool hazard_object(int32_t v) { return is(Kind::HazardObject, v); }
constexpr bool blade(int32_t v) { return is(Kind::Blade, v); }
constexpr bool fire_pit(int32_t v) { return is(Kind::FirePit, v); }
constexpr bool fixed_gun(int32_t v) { return is(Kind::FixedGun, v); }
constexpr bool walker2(int32_t v) { return is(Kind::Walker2, v); }
constexpr bool walker2_facing_right(int32_t v) { return is(Kind::Walker2FacingRight, v); }
constexpr bool walker2_facing_left(int32_t v) { return is(Kind::Walker2FacingLeft, v); }
constexpr bool falling_block(int32_t v) { return is(Kind::FallingBlock, v); }
constexpr bool walker3(int32_t v) { return is(Kind::Walker3, v); }
constexpr bool walker3_facing_left(int32_t v) { return is(Kind::Walker3FacingLeft, v); }
constexpr bool walker3_facing_right(int32_t v) { return is(Kind::Walker3FacingRight, v); }
constexpr bool rising_block(int32_t v) { return is(Kind::RisingBlock, v); }
constexpr bool timed_emitter(int32_t v) { return is(Kind::TimedEmitter, v); }
constexpr bool vertical_gun(int32_t v) { return is(Kind::VerticalGun, v); }
constexpr bool energy_item(int32_t v) { return is(Kind::EnergyItem, v); }
constexpr bool intercom(int32_t v) { return is(Kind::Intercom, v); }
constexpr bool step(int32_t v) { return is(Kind::Step, v); }
constexpr bool step_wall_on_left(int32_t v) { return is(Kind::StepWallOnLeft, v); }
constexpr bool step_wall_on_right(int32_t v) { return is(Kind::StepWallOnRight, v); }
constexpr bool teleporter_object(int32_t v) { return is(Kind::TeleporterObject, v); }
constexpr bool bridge(int32_t v) { return is(Kind::Bridge, v); }
constexpr bool half_bridge(int32_t v) { return is(Kind::HalfBridge, v); }
constexpr bool half_wall(int32_t v) { return is(Kind::HalfWall, v); }
constexpr bool checkpoint_object(int32_t v) { return is(Kind::CheckpointObject, v); }
constexpr bool darkness_object(int32_t v) { return is(Kind::DarknessObject, v); }
constexpr bool drawn_after_marker(int32_t v) { return is(Kind::DrawnAfterMarker, v); }
constexpr bool patrol_marker_left(int32_t v) { return is(Kind::PatrolMarkerLeft, v); }
constexpr bool patrol_marker_turn(int32_t v) { return is(Kind::PatrolMarkerTurn, v); }
constexpr bool timed_hazard(int32_t v) { return is(Kind::TimedHazard, v); }

} // namespace kinds
