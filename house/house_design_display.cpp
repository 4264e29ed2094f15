/*
 * Controls how a custom house looks while it is being designed: which floors are drawn solid,
 * translucent or not at all, which tint an object gets, and which objects are hidden. The stored
 * floor states live in the shared designer state, while their effect is written into the draw mode
 * of the house's pieces. New pieces therefore need the states applied again, which the packet
 * handler does after it replaces a design. Functions that need the house find it by the stored
 * serial and do nothing, or hide nothing, when it or its component list is absent.
 */
#include "house/house_design_display.h"
#include "core/call_hook.h"
#include "house/house_designer_services.h"
#include "house/house_designer_state.h"
#include "house/house_tile_facts.h"
#include "world/dynamic_object.h"
#include "world/object_lookup.h"
#include "world/object_view_requests.h"
#include "world/placement_piece.h"
#include "world/player_mobile.h"
#include "world/player_services.h"
#include "world/world_model.h"

#include <array>

namespace {

constexpr int32_t StateCount = 7;
// An object of another house this far above the player still shows.
constexpr int32_t HiddenAbovePlayer = 5;
constexpr int32_t PixelsPerZ = 4;

// The draw modes one display state gives to tall and to low pieces. The designer window picks its
// button art by whether the state is odd or even, so in the table below the odd rows must stay the
// translucent ones and the even rows above 0 the undrawn ones.
struct FloorLook {
    uint8_t tall;
    uint8_t low;
};
// The display states 0 to 6: normal, then tall or low pieces (or both) translucent or not drawn.
constexpr std::array<FloorLook, StateCount> FloorLooks = {{
    {DrawModes::Normal, DrawModes::Normal},
    {DrawModes::Translucent, DrawModes::Normal},
    {DrawModes::NotDrawn, DrawModes::Normal},
    {DrawModes::Normal, DrawModes::Translucent},
    {DrawModes::Normal, DrawModes::NotDrawn},
    {DrawModes::Translucent, DrawModes::Translucent},
    {DrawModes::NotDrawn, DrawModes::NotDrawn},
}};

bool IsLevel(int32_t level) {
    return level >= 1 && level <= 4;
}

} // namespace

// Both ends count. For a roof piece the range moves down, not the piece: a range of 7 to 26 is
// tested as 4 to 23, or as 1 to 20 for a raised graphic.
bool IsInFloorRange(int32_t graphic, int32_t z, int32_t low, int32_t high) {
    if ((DesignTileFlags(graphic) & TileFlags::Roof) != 0) {
        const int32_t lowered = HouseDesigner::IsRaisedGraphic(graphic) ? 6 : 3;
        low -= lowered;
        high -= lowered;
    }
    return z >= low && z <= high;
}

int32_t HouseDesigner::GetViewHeightOffset() {
    const PlayerMobile* player = ThePlayer();
    if (player == nullptr) {
        return 0;
    }
    // The distance from the base level to the height the player is drawn at, in pixels: a draw z
    // of 27 over a base level of 7 gives 80.
    return (TheWorldModel().walk.playerDrawZ - TheHouseDesignerState().baseLevel) * PixelsPerZ;
}

// Gives the tint hue for an object, or -1 for none. Marks are searched first, so a piece that is
// both marked and illegal shows the mark's hue.
int32_t HouseDesigner::ClassifyObject(const StaticObject& object) {
    const HouseDesignerState& state = TheHouseDesignerState();
    if (state.tool == NoTool) {
        return -1;
    }
    if (IsActive()) {
        for (const HouseDesignComponent& mark : TheHouseDesignDisplay().marks) {
            if (mark.graphic == object.graphic && mark.x == object.x && mark.y == object.y &&
                mark.z == object.z) {
                return mark.hue;
            }
        }
    }
    const HouseDesignValidator* validator = state.validator.get();
    if (validator == nullptr) {
        return -1;
    }
    // The hue is left at 0 here, so legality is judged by graphic and position alone.
    const HouseDesignComponent piece{object.graphic, 0, object.x, object.y, object.z};
    return validator->IsPieceLegal(piece) ? -1 : HouseDesignTints::Illegal;
}

bool HouseDesigner::ShouldHideComponent(const StaticObject& object) {
    if (object.IsPlacementPiece() || !IsActive()) {
        return false;
    }
    const DynamicObject* house = FindObjectBySerial(TheHouseDesignerState().houseSerial);
    if (house == nullptr || house->multiComponents == nullptr) {
        return false;
    }
    // Pieces are matched by address, not by graphic or place, so an identical object of another
    // house at the same spot is not mistaken for one of this house.
    for (const MultiComponentList::Node& node : house->multiComponents->Nodes()) {
        if (node.component.Get() == &object) {
            return false;
        }
    }
    // With the player at z 20, an object at 25 still shows and one at 26 is hidden.
    return object.z > ThePlayer()->z + HiddenAbovePlayer;
}

// Writes the look into the pieces but does not store the state; callers keep floorStates
// themselves. With forced set, level and z range are ignored and all pieces get the look, which is
// how SetTool shows the whole house again with level -1. The state must be 0 to 6 even then,
// because it indexes the table.
void HouseDesigner::ApplyFloorState(int32_t level, int32_t state, bool forced) {
    if (state < 0 || state >= StateCount || (!forced && !IsLevel(level))) {
        return;
    }
    const DynamicObject* house = FindObjectBySerial(TheHouseDesignerState().houseSerial);
    if (house == nullptr || house->multiComponents == nullptr) {
        return;
    }
    int32_t low = 0;
    int32_t high = 0;
    GetFloorZRange(level, low, high);
    const FloorLook look = FloorLooks[static_cast<size_t>(state)];
    for (const MultiComponentList::Node& node : house->multiComponents->Nodes()) {
        StaticObject* piece = node.component.Get();
        if (piece == nullptr || (!forced && !IsInFloorRange(piece->graphic, piece->z, low, high))) {
            continue;
        }
        piece->drawMode = IsTallDesignPiece(piece->graphic) ? look.tall : look.low;
        CallHook(&ObjectViewRequests::invalidateWorldObject, piece);
    }
}

void HouseDesigner::ApplyFloorStates() {
    const std::array<int32_t, 4> states = TheHouseDesignerState().floorStates;
    for (int32_t level = 1; level <= 4; ++level) {
        ApplyFloorState(level, states[static_cast<size_t>(level - 1)], false);
    }
}

int32_t HouseDesigner::GetFloorState(int32_t level) {
    return IsLevel(level) ? TheHouseDesignerState().floorStates[static_cast<size_t>(level - 1)] : 0;
}

void HouseDesigner::CycleFloorState(int32_t level) {
    if (!IsLevel(level)) {
        return;
    }
    int32_t& state = TheHouseDesignerState().floorStates[static_cast<size_t>(level - 1)];
    // Wraps from 6 back to 0, so a seventh step shows the floor normally again.
    state = (state + 1) % StateCount;
    ApplyFloorState(level, state, false);
}

void HouseDesigner::ResetFloorStates() {
    TheHouseDesignerState().floorStates = {};
}
