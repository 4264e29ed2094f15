/*
 * Decides whether the selected piece may go on a tile, by the rules of the current tool.
 * CanPlaceAt fetches the foundation and hands it to one of three checks: front steps, whole stair
 * blocks, or single pieces. Each weighs the tile against the rectangle and the counters in the
 * designer state against the component limit. Nothing is changed here, so the answer holds only
 * until the design, the tool or the player's floor changes.
 */
#include "house/house_designer_services.h"
#include "house/house_designer_state.h"
#include "house/house_rule_lists.h"
#include "house/house_tile_facts.h"
#include "house/support_table.h"
#include "world/dynamic_object.h"
#include "world/multis.h"
#include "world/object_lookup.h"
#include "world/player_mobile.h"
#include "world/player_services.h"
#include "world/world_model.h"

namespace {

constexpr int32_t PlaceTool = 0;
constexpr int32_t WallTool = 2;
constexpr int32_t FrontStepTool = 4;
// A stair block must leave free the height of the floor above it.
constexpr int32_t StairHeadroom = 20;
// GetMaxDoors divides by the same number; the two have to agree.
constexpr int32_t DoorShare = 20;

// Holds the house's rectangle, whose maxY is the row in front of the house, and also a stair
// block's, whose maxY is its real last row.
struct Foundation {
    int32_t minX = 0;
    int32_t minY = 0;
    int32_t maxX = 0;
    int32_t maxY = 0;
};

struct Limits {
    int32_t pieces;
    int32_t doors;
    int32_t limit;
};

// Doors are part of componentCount, so they are taken out here and measured against their own
// share.
Limits CurrentLimits() {
    const HouseDesignerState& state = TheHouseDesignerState();
    return {state.componentCount - state.doorCount, state.doorCount, HouseDesigner::GetMaxComponents()};
}

// Steps go only in the row in front of the house, never at its west column, and only from floor 0
// or 1.
bool CanPlaceFrontStep(const Foundation& f, int32_t x, int32_t y) {
    const Limits limits = CurrentLimits();
    return x > f.minX && x <= f.maxX && y == f.maxY && HouseDesigner::GetCurrentFloor() <= 1 &&
           limits.pieces < limits.limit;
}

bool CanPlaceStairBlock(const Foundation& f, int32_t x, int32_t y) {
    const int32_t multiId = TheHouseDesignerState().selectedGraphic;
    if (multiId < 0 || HouseDesigner::GetCurrentFloor() == HouseDesigner::GetFloorCount(-1, -1)) {
        return false;
    }
    const auto blockPieces = static_cast<int64_t>(LoadMultiComponents(multiId).size());
    const Limits limits = CurrentLimits();
    Foundation block;
    // A block may fill the limit exactly: with a limit of 744 and 10 pieces, 734 already placed
    // passes and 735 doesn't.
    if (blockPieces == 0 || limits.pieces + blockPieces - 1 >= limits.limit ||
        !HouseDesigner::GetMultiBounds(block.minX, block.minY, block.maxX, block.maxY, multiId, true)) {
        return false;
    }
    // Turns the block's offsets into world coordinates; the right side is read in full before
    // block is overwritten.
    block = {x + block.minX, y + block.minY, x + block.maxX, y + block.maxY};
    // The block must stay off the west column and the north row, and end before the front row at
    // f.maxY.
    if (block.minX <= f.minX || block.minY <= f.minY || block.maxX > f.maxX || block.maxY >= f.maxY) {
        return false;
    }
    int32_t low = 0;
    int32_t high = 0;
    // On floor 1 the box runs from base + 7 to base + 46, the top of floor 2.
    HouseDesigner::GetFloorZRange(-1, low, high);
    return !HouseDesigner::HasComponentInBox(true, false, false, block.minX, block.minY, low, block.maxX,
                                             block.maxY, high + StairHeadroom);
}

// The west column and the north row take only pieces made for the foundation's edge.
bool FitsTheEdge(const Foundation& f, int32_t x, int32_t y, int32_t graphic) {
    if (x > f.minX && y > f.minY) {
        return true;
    }
    // The corner lies on both edges, so it has to be tested before either of them.
    if (x == f.minX && y == f.minY) {
        return SupportTable::IsCornerPiece(graphic);
    }
    if (x == f.minX) {
        return SupportTable::IsWestBorderPiece(graphic);
    }
    return SupportTable::IsNorthBorderPiece(graphic);
}

// Needs a player, which CanPlaceAt has made sure of.
bool CanPlacePiece(const Foundation& f, int32_t x, int32_t y) {
    const PlayerMobile* player = ThePlayer();
    const DynamicObject* house = FindObjectBySerial(TheHouseDesignerState().houseSerial);
    if (x < f.minX || x > f.maxX || y < f.minY || y >= f.maxY) {
        return false;
    }
    const int32_t graphic = TheHouseDesignerState().selectedGraphic;
    int32_t tall = -1;
    int32_t low = -1;
    if (house != nullptr && house->multiComponents != nullptr) {
        for (const MultiComponentList::Node& node : house->multiComponents->Nodes()) {
            const StaticObject* piece = node.component.Get();
            // Only pieces at exactly the player's height can block the tile or be replaced.
            if (piece == nullptr || piece->x != x || piece->y != y || piece->z != player->z) {
                continue;
            }
            if (IsStairRuleGraphic(piece->graphic)) {
                return false;
            }
            // Roof pieces count as standing even when they aren't tall.
            const bool standing =
                IsTallDesignPiece(piece->graphic) || (DesignTileFlags(piece->graphic) & TileFlags::Roof) != 0;
            (standing ? tall : low) = piece->graphic;
        }
    }
    const bool door = HouseDesigner::IsDoorOrTeleporter(graphic);
    const bool floorLike = SupportTable::IsFloorLike(graphic);
    // Swapping a piece for one of its own kind needs no room under the limits.
    if (low != -1 && floorLike && SupportTable::IsFloorLike(low) &&
        HouseDesigner::IsDoorOrTeleporter(low) == door) {
        return true;
    }
    // A standing piece may be swapped at the limit too, door for door or non-door for non-door,
    // but still has to fit the edge.
    const bool replacesStanding = tall != -1 && !floorLike && !SupportTable::IsFloorLike(tall) &&
                                  HouseDesigner::IsDoorOrTeleporter(tall) == door;
    if (!replacesStanding) {
        const Limits limits = CurrentLimits();
        // With a limit of 744, a door is refused once 37 are there.
        if (door ? limits.doors >= limits.limit / DoorShare : limits.pieces >= limits.limit) {
            return false;
        }
    }
    return FitsTheEdge(f, x, y, graphic);
}

} // namespace

bool HouseDesigner::CanPlaceAt(int32_t x, int32_t y) {
    Foundation f;
    // Without the player there is no floor to place on.
    if (ThePlayer() == nullptr || !GetFoundationBounds(f.minX, f.minY, f.maxX, f.maxY, 0)) {
        return false;
    }
    switch (TheHouseDesignerState().tool) {
    case FrontStepTool:
        return CanPlaceFrontStep(f, x, y);
    case StairsTool:
        return CanPlaceStairBlock(f, x, y);
    case PlaceTool:
    case WallTool:
        return CanPlacePiece(f, x, y);
    default:
        return false;
    }
}
