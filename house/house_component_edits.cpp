/*
 * Edits the pieces of the house being designed: a new piece pushes out those in its way, columns
 * and whole stair runs are cleared, and searches tell what stands where. Searches go through
 * FirstNode and removals through RemovePicked, which hands each piece to RemoveComponent. A node's
 * x, y and z are offsets from the house while the piece it holds stands in world coordinates, so
 * the methods convert with the house's position.
 */
#include "house/house_designer_services.h"
#include "house/house_designer_state.h"
#include "house/house_rule_lists.h"
#include "house/house_tile_facts.h"
#include "world/dynamic_object.h"
#include "world/multis.h"
#include "world/object_lookup.h"

namespace {

// PlaceStairs passes this band and ReplaceComponentsAt adds it again while the stairs tool is
// chosen, which makes 20 + 20 = 40.
constexpr int32_t StairBand = 20;
// A stair run climbs in steps of 5 and ends after four pieces.
constexpr int32_t StairStepHeight = 5;
constexpr int32_t StairRunLength = 4;
constexpr int32_t RoofReach = 3;

DynamicObject* DesignedHouseObject() {
    const uint32_t serial = TheHouseDesignerState().houseSerial;
    return serial != 0 ? FindObjectBySerial(serial) : nullptr;
}

uint16_t GraphicOf(const MultiComponentList::Node& node) {
    const StaticObject* piece = node.component.Get();
    return piece != nullptr ? piece->graphic : 0;
}

bool IsRoofPiece(int32_t graphic) {
    return (DesignTileFlags(graphic) & TileFlags::Roof) != 0;
}

// The first node on the list that the test picks; the list changes after each removal, so every
// removal starts the walk again.
template <typename Picks> const MultiComponentList::Node* FirstNode(const DynamicObject& house, Picks picks) {
    for (const MultiComponentList::Node& node : house.multiComponents->Nodes()) {
        if (node.component && picks(node)) {
            return &node;
        }
    }
    return nullptr;
}

// Removes, one by one, the pieces the test picks; stops when a picked piece cannot be removed.
template <typename Picks> void RemovePicked(uint32_t houseSerial, Picks picks) {
    for (;;) {
        // Looked up anew each round, so that no pointer is carried across a removal.
        const DynamicObject* house = FindObjectBySerial(houseSerial);
        if (house == nullptr || house->multiComponents == nullptr) {
            return;
        }
        const MultiComponentList::Node* node = FirstNode(*house, picks);
        if (node == nullptr) {
            return;
        }
        const StaticObject* piece = node->component.Get();
        // A refused removal must end the loop, or FirstNode would pick the same node forever.
        if (!HouseDesigner::RemoveComponent(houseSerial,
                                            {piece->graphic, piece->hue, node->x, node->y, node->z})) {
            return;
        }
    }
}

const MultiComponentList::Node* FindNodeAtWorld(const DynamicObject& house, int32_t x, int32_t y, int32_t z,
                                                int32_t graphic, bool tallOnly) {
    return FirstNode(house, [&](const MultiComponentList::Node& node) {
        const StaticObject* piece = node.component.Get();
        return piece->x == x && piece->y == y && piece->z == z &&
               (graphic < 0 || piece->graphic == graphic) && (!tallOnly || IsTallDesignPiece(piece->graphic));
    });
}

} // namespace

// Heights are offsets from the house, both ends included. With z 7 and band 20 a piece is hit from
// 7 to 26, a roof piece already from 7 - 3 = 4.
bool HouseDesigner::OverlapsInZ(int32_t x, int32_t y, int32_t z, const MultiComponentList::Node& node,
                                int32_t band) {
    if (node.x != x || node.y != y) {
        return false;
    }
    const int32_t low = IsRoofPiece(GraphicOf(node)) ? z - RoofReach : z;
    return node.z >= low && node.z <= z + band - 1;
}

// Tells whether a new piece pushes out a standing one. Roof and wall never do that to each other;
// otherwise tall replaces tall and low replaces low, so a low piece leaves a tall one on its spot
// alone.
bool HouseDesigner::IsSameLayerKind(int32_t graphic, const MultiComponentList::Node& node) {
    const uint32_t placed = DesignTileFlags(graphic);
    const uint32_t standing = DesignTileFlags(GraphicOf(node));
    if (((placed & TileFlags::Roof) != 0 && (standing & TileFlags::Wall) != 0) ||
        ((placed & TileFlags::Wall) != 0 && (standing & TileFlags::Roof) != 0)) {
        return false;
    }
    return IsTallDesignPiece(graphic) == IsTallDesignPiece(GraphicOf(node));
}

void HouseDesigner::ReplaceComponentsAt(DynamicObject* house, int32_t x, int32_t y, int32_t z,
                                        uint16_t graphic, uint16_t hue, int32_t band) {
    if (house == nullptr || house->multiComponents == nullptr) {
        return;
    }
    const HouseDesignerState& state = TheHouseDesignerState();
    if (state.tool == StairsTool) {
        band += StairBand;
    }
    const uint32_t serial = house->Serial();
    RemovePicked(serial, [&](const MultiComponentList::Node& node) {
        return OverlapsInZ(x, y, z, node, band) && IsSameLayerKind(graphic, node);
    });
    // Only the player's own placements are raised: what the server adds already stands at its height.
    if (state.roofMode) {
        // Shifted only after the removal, which used the plain height. With z 7 and a roof offset
        // of 6 the piece goes to 13, or to 7 + 6 - 3 = 10 for a raised graphic.
        z += state.roofLevelOffset - (IsRaisedGraphic(graphic) ? RoofReach : 0);
    }
    AddComponent(serial,
                 {graphic, hue, static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z)});
}

// Works on one column, given as offsets from the house, within the range GetFloorZRange gives.
// Unless all is set, low pieces stay.
void HouseDesigner::RemoveComponentsAt(int32_t x, int32_t y, bool all) {
    const DynamicObject* house = DesignedHouseObject();
    if (house == nullptr || house->multiComponents == nullptr) {
        return;
    }
    int32_t low = 0;
    int32_t high = 0;
    GetFloorZRange(-1, low, high);
    // The floor's range is in world heights, the nodes' heights are offsets from the house.
    const int32_t houseZ = house->z;
    RemovePicked(house->Serial(), [&](const MultiComponentList::Node& node) {
        const int32_t z = houseZ + node.z;
        return node.x == x && node.y == y && z >= low && z <= high &&
               (all || IsTallDesignPiece(GraphicOf(node)));
    });
}

void HouseDesigner::PlaceStairs(int32_t multiId, int32_t x, int32_t y, int32_t z) {
    if (!IsActive() || multiId < 0) {
        return;
    }
    for (const MultiComponentRecord& record : LoadMultiComponents(multiId)) {
        // The band reaches upward, so the records' order matters: a piece at 5 leaves one at 0 in
        // its column, but a piece at 0 placed after one at 5 of the same kind would remove it.
        ReplaceComponentsAt(DesignedHouseObject(), x + record.x, y + record.y, z + record.z, record.graphic,
                            0, StairBand);
    }
}

// Takes a whole run away when one of its pieces is erased: the piece's direction and height give
// the start, then four columns are cleared. Direction -1 is no stair and 0 a block; 1 and 3 run
// along y, the others along x.
void HouseDesigner::ClearStairRun(const HouseDesignComponent& erased) {
    int32_t direction = GetStairDirection(erased.graphic);
    const DynamicObject* house = DesignedHouseObject();
    if (direction == -1 || house == nullptr || house->multiComponents == nullptr) {
        return;
    }
    const int32_t worldX = house->x + erased.x;
    const int32_t worldY = house->y + erased.y;
    int32_t worldZ = house->z + erased.z;
    int32_t floorLow = 0;
    int32_t floorHigh = 0;
    GetFloorZRange(-1, floorLow, floorHigh);
    int32_t steps = (worldZ - floorLow) / StairStepHeight;
    // A block: the run's own piece stands on top of the blocks.
    while (direction == 0 && steps < StairRunLength - 1) {
        // A block on the floor has steps 0, so heights 5, 10 and 15 above it are tried for a piece
        // with a direction; a gap or a piece that is no stair ends the search with nothing
        // removed.
        worldZ += StairStepHeight;
        ++steps;
        const MultiComponentList::Node* above = FindNodeAtWorld(*house, worldX, worldY, worldZ, -1, true);
        if (above == nullptr || GetStairDirection(GraphicOf(*above)) == -1) {
            return;
        }
        direction = GetStairDirection(GraphicOf(*above));
    }
    if (direction == 0) {
        return;
    }
    const bool alongY = direction == 1 || direction == 3;
    const int32_t step = direction == 1 || direction == 4 ? -1 : 1;
    // The column of the lowest step. At y 4 with steps 2, direction 1 starts at 6 and clears 6, 5,
    // 4 and 3, while direction 3 starts at 2 and clears 2 to 5.
    const int32_t start =
        (alongY ? erased.y : erased.x) + (direction == 1 || direction == 4 ? steps : -steps);
    const uint32_t serial = house->Serial();
    const int32_t houseZ = house->z;
    for (int32_t i = 0; i < StairRunLength; ++i) {
        const int32_t x = alongY ? erased.x : start + i * step;
        const int32_t y = alongY ? start + i * step : erased.y;
        RemoveComponentsAt(x, y, false);
        if (GetCurrentFloor() == 1) {
            AddComponent(serial, {FloorPlaceholderGraphic, 0, static_cast<int16_t>(x),
                                  static_cast<int16_t>(y), static_cast<int16_t>(floorLow - houseZ)});
        }
    }
}

// The result points into the house's own list, so it must be fetched again after an edit.
const MultiComponentList::Node* HouseDesigner::FindComponentNode(const HouseDesignComponent& record,
                                                                 bool sameGraphic, bool tallOnly) {
    const DynamicObject* house = DesignedHouseObject();
    if (house == nullptr || house->multiComponents == nullptr) {
        return nullptr;
    }
    return FindNodeAtWorld(*house, house->x + record.x, house->y + record.y, house->z + record.z,
                           sameGraphic ? record.graphic : -1, tallOnly);
}

// The box is in world coordinates with both corners included. stairPieces adds stair graphics
// whatever their height kind; with all three switches off nothing is found.
bool HouseDesigner::HasComponentInBox(bool tall, bool low, bool stairPieces, int32_t x0, int32_t y0,
                                      int32_t z0, int32_t x1, int32_t y1, int32_t z1) {
    const DynamicObject* house = DesignedHouseObject();
    if (house == nullptr || house->multiComponents == nullptr) {
        return false;
    }
    return FirstNode(*house, [&](const MultiComponentList::Node& node) {
               const StaticObject* piece = node.component.Get();
               const bool isTall = IsTallDesignPiece(piece->graphic);
               const bool takesPart = (isTall && tall) || (!isTall && low) ||
                                      (stairPieces && IsStairRuleGraphic(piece->graphic));
               return takesPart && piece->x >= x0 && piece->x <= x1 && piece->y >= y0 && piece->y <= y1 &&
                      piece->z >= z0 && piece->z <= z1;
           }) != nullptr;
}
