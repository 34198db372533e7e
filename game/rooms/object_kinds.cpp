// Names of the object kinds, for overlays and messages.
#include "game/rooms/object_kinds.h"

namespace kinds {

// Gives each kind a fixed English label for overlays and messages. The labels are string literals,
// so the pointer stays valid for the whole run and the caller never frees it.
const char* name(Kind kind)
{
    // There is no default case, so each enumerator must be listed here to get its own label. A
    // value outside the enumerators, such as an integer cast to Kind, leaves the switch and gets
    // "?".
    switch (kind) {
    case Kind::Solid:
        return "solid tile";
    case Kind::EdgeTileRight:
        return "edge tile, right thin wall";
    case Kind::EdgeTileLeft:
        return "edge tile, left thin wall";
    case Kind::EdgeTile:
        return "edge tile";
    case Kind::Background:
        return "background tile";
    case Kind::HalfBlockTile:
        return "half block tile";
    // This label is plain "empty", with no number, so an overlay cannot tell this kind apart by
    // its label alone.
    case Kind::Empty2:
        return "empty";
    case Kind::TeleporterTile:
        return "teleporter tile";
    case Kind::OpenExit:
        return "open exit";
    case Kind::WeaponItem:
        return "weapon item";
    case Kind::ChipItem:
        return "chip item";
    case Kind::CheckpointTile:
        return "checkpoint tile";
    case Kind::HitMarginTile:
        return "block hit margin tile";
    case Kind::ClosedExit:
        return "closed exit";
    case Kind::ThinWallTile:
        return "thin wall tile";
    // The labels only name the kinds. Nothing here says how a flicker or animated tile behaves;
    // that is ruled where the kinds are used.
    case Kind::FlickerTile:
        return "flicker tile";
    case Kind::AnimatedTile:
        return "animated tile";
    case Kind::BlockLandingSupport:
        return "block-landing support";
    case Kind::DestructibleBlock:
        return "destructible block";
    case Kind::OneWayPlatform:
        return "one-way platform";
    case Kind::HazardTile:
        return "hazard tile";
    case Kind::NoObject:
        return "no object";
    case Kind::Walker1:
        return "family-1 walker";
    case Kind::Walker1FacingLeft:
        return "family-1 walker facing left";
    case Kind::Walker1FacingRight:
        return "family-1 walker facing right";
    case Kind::Walker1OnEntry:
        return "family-1 walker on room entry";
    case Kind::Flyer:
        return "flyer";
    case Kind::FlyerMovingRight:
        return "flyer moving right";
    case Kind::FlyerMovingLeft:
        return "flyer moving left";
    case Kind::CyclingTrap:
        return "cycling trap";
    case Kind::HazardObject:
        return "hazard object";
    case Kind::Blade:
        return "blade";
    case Kind::FirePit:
        return "fire pit";
    case Kind::ShootableObject:
        return "shootable object";
    case Kind::FixedGun:
        return "fixed gun";
    case Kind::Walker2:
        return "family-2 walker";
    case Kind::Walker2FacingRight:
        return "family-2 walker facing right";
    case Kind::Walker2FacingLeft:
        return "family-2 walker facing left";
    case Kind::FallingBlock:
        return "falling block";
    case Kind::Walker3:
        return "family-3 walker";
    case Kind::Walker3FacingLeft:
        return "family-3 walker facing left";
    case Kind::Walker3FacingRight:
        return "family-3 walker facing right";
    case Kind::AnimatedObject:
        return "animated object";
    case Kind::ReplacementPicture:
        return "replacement picture";
    case Kind::RisingBlock:
        return "rising block";
    case Kind::TimedEmitter:
        return "timed emitter";
    case Kind::VerticalGun:
        return "vertical gun";
    case Kind::VerticalGunUp:
        return "vertical gun firing up";
    case Kind::VerticalGunDown:
        return "vertical gun firing down";
    case Kind::EnergyItem:
        return "energy item";
    case Kind::Intercom:
        return "intercom";
    case Kind::Step:
        return "step";
    // The label names the hero's facing that the step walls, not the side the wall stands on. A
    // wall on the left stops a hero facing right, as the next case mirrors.
    case Kind::StepWallOnLeft:
        return "step, walls a hero facing right";
    case Kind::StepWallOnRight:
        return "step, walls a hero facing left";
    case Kind::TeleporterObject:
        return "teleporter object";
    case Kind::Bridge:
        return "bridge";
    case Kind::HalfBridge:
        return "half bridge";
    case Kind::HalfWall:
        return "half wall";
    case Kind::CheckpointObject:
        return "checkpoint object";
    case Kind::LandingDebris:
        return "landing debris";
    case Kind::DarknessObject:
        return "darkness object";
    // The label explains a drawing order rather than a thing in the room.
    case Kind::DrawnAfterMarker:
        return "object drawn after the checkpoint marker";
    case Kind::PatrolMarkerLeft:
        return "patrol marker, left end";
    case Kind::PatrolMarkerRight:
        return "patrol marker, right end";
    case Kind::PatrolMarkerFarLeft:
        return "patrol marker, left end further out";
    case Kind::PatrolMarkerFarRight:
        return "patrol marker, right end further out";
    case Kind::PatrolMarkerTurn:
        return "turning patrol marker";
    case Kind::TimedHazard:
        return "timed hazard";
    // Count is not a real kind and only marks the end of the list. It breaks out so that it gets
    // "?" like any value that is out of range.
    case Kind::Count:
        break;
    }
    // This is the label for Count and for any value no case returns, so a caller never gets a null
    // pointer.
    return "?";
}

} // namespace kinds
