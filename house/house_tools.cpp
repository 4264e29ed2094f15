/*
 * Runs the house designer's tools against the pointer: arming targeting, tinting the pieces a
 * placement or removal would touch, and carrying out the press or click. A tool is armed by a
 * Begin method, the update pass refreshes marks and preview as the pointer moves, and the two Take
 * functions at the end lead presses and clicks into OnTarget, which dispatches on the current
 * tool. An accepted edit goes to the server first as a command in house-relative coordinates, then
 * changes the local component list. Marks hold world coordinates and live in the display state,
 * while tool, selection and last target tile live in the designer state.
 */
#include "core/call_hook.h"
#include "display/cursor.h"
#include "display/display_geometry.h"
#include "house/house_design_display.h"
#include "house/house_designer_services.h"
#include "house/house_designer_state.h"
#include "house/house_rule_lists.h"
#include "house/house_tile_facts.h"
#include "net/network_state.h"
#include "ui/application_requests.h"
#include "view/object_picking.h"
#include "world/dynamic_object.h"
#include "world/object_lookup.h"
#include "world/object_view_requests.h"
#include "world/placement_preview.h"
#include "world/player_session.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// These share one number space with StairsTool, NoTool and NeutralTool, which HouseDesigner
// defines, so a new tool must avoid those values too.
constexpr int32_t PlaceTool = 0;
constexpr int32_t EraseTool = 1;
constexpr int32_t WallTool = 2;
constexpr int32_t FrontStepTool = 4;
constexpr int32_t PickTool = 5;
constexpr int32_t PlacementBand = 20;
constexpr int32_t StairHeadroom = 20;
// Taken off the roof level offset for raised graphics: at an offset of 6 such a piece goes to 3,
// others to 6.
constexpr int32_t RaisedRoofDrop = 3;
constexpr uint16_t RefusedPreviewHue = 38;

namespace Codes {
// Command numbers the server must understand, each with its own arguments. The delete commands
// carry graphic, x, y and z; a plain piece and a stair block go without a height; a roof piece is
// placed with its height offset.
constexpr int32_t DeletePiece = 5;
constexpr int32_t PlacePiece = 6;
constexpr int32_t PlaceStairBlock = 13;
constexpr int32_t PlaceRoofPiece = 19;
constexpr int32_t DeleteRoofPiece = 20;
} // namespace Codes

// The stairs tool is left out on purpose: building tools act on the press, while stairs wait for
// the click.
bool IsBuildingTool(int32_t tool) {
    return tool == PlaceTool || tool == WallTool || tool == FrontStepTool;
}

bool IsRoofGraphic(int32_t graphic) {
    return (DesignTileFlags(graphic) & TileFlags::Roof) != 0;
}

// Preview and server command both take their height from here, so the piece is shown at the height
// that is sent.
int32_t RoofPieceOffset(int32_t graphic) {
    return TheHouseDesignerState().roofLevelOffset -
           (HouseDesigner::IsRaisedGraphic(graphic) ? RaisedRoofDrop : 0);
}

// Null both when no house is being designed and when the serial finds no object, so callers need
// one test.
DynamicObject* DesignedHouseObject() {
    const uint32_t serial = TheHouseDesignerState().houseSerial;
    return serial != 0 ? FindObjectBySerial(serial) : nullptr;
}

// The low end of the current level, 0 while the base is unknown.
int32_t CurrentFloorLow() {
    int32_t low = 0;
    int32_t high = 0;
    HouseDesigner::GetFloorZRange(-1, low, high);
    return low;
}

// The heights the eraser reaches: the current level, levels 0 and 1 together.
void EraseWindow(int32_t& low, int32_t& high) {
    // The low end comes from level 0 and the high end from level 1; each call's other end is
    // thrown away.
    if (HouseDesigner::GetCurrentFloor() <= 1) {
        int32_t unused = 0;
        HouseDesigner::GetFloorZRange(0, low, unused);
        HouseDesigner::GetFloorZRange(1, unused, high);
        return;
    }
    HouseDesigner::GetFloorZRange(-1, low, high);
}

// Matches by graphic and position, not by pointer, so a mark holds no reference to the piece and
// two identical pieces on one spot share it. While the designer is inactive no piece counts as
// marked.
std::vector<HouseDesignComponent>::iterator FindMark(const StaticObject& piece) {
    std::vector<HouseDesignComponent>& marks = TheHouseDesignDisplay().marks;
    if (!HouseDesigner::IsActive()) {
        return marks.end();
    }
    return std::find_if(marks.begin(), marks.end(), [&](const HouseDesignComponent& mark) {
        return mark.graphic == piece.graphic && mark.x == piece.x && mark.y == piece.y && mark.z == piece.z;
    });
}

void Unmark(StaticObject& piece) {
    std::vector<HouseDesignComponent>& marks = TheHouseDesignDisplay().marks;
    const auto mark = FindMark(piece);
    // A redraw is asked for only when a mark really went, so the marking passes can call this for
    // each unaffected piece.
    if (mark != marks.end()) {
        marks.erase(mark);
        CallHook(&ObjectViewRequests::invalidateWorldObject, &piece);
    }
}

// A new mark of the tint, or an existing one tinted anew.
void Mark(StaticObject& piece, uint16_t tint) {
    std::vector<HouseDesignComponent>& marks = TheHouseDesignDisplay().marks;
    const auto mark = FindMark(piece);
    if (mark == marks.end()) {
        marks.push_back({piece.graphic, tint, piece.x, piece.y, piece.z});
    } else {
        mark->hue = tint;
    }
    CallHook(&ObjectViewRequests::invalidateWorldObject, &piece);
}

// The steps every tool shares when armed: targeting starts afresh for the designer and no server
// target stays pending.
void Arm() {
    CallHook(&ApplicationRequests::endTargeting);
    TargetRequestRecord& request = TheNetworkState().TargetRequest;
    request.cursorFlags = 0;
    HouseDesigner::ClearMarks();
    CallHook(&ApplicationRequests::beginTargeting);
    // Cleared after targeting has begun, because HoldsTarget reads any non-zero id as a server's
    // request and would then refuse the designer's own presses.
    request.cursorId = 0;
    request.type = 0;
    TheHouseDesignDisplay().targetArmed = true;
}

// Moves the house to the position it already has, then its components; called once the component
// list has changed.
void ReplaceHouse(DynamicObject& house) {
    house.MoveTo(house.x, house.y, house.z);
    house.MoveMulti();
}

// The designer takes the view's presses and clicks only while its own targeting stands: a server's
// target request (which sets a cursor id) or the end of targeting gives them back.
bool HoldsTarget() {
    const HouseDesignerState& state = TheHouseDesignerState();
    // The armed flag alone is not enough: a server request can take over the cursor without
    // clearing it.
    return TheHouseDesignDisplay().targetArmed && state.houseSerial != 0 &&
           state.tool != HouseDesigner::NoTool && TheNetworkState().TargetRequest.cursorId == 0 &&
           ThePlayerSession().TargetingActive;
}

} // namespace

// False when nothing is selected or the tool does not build; the targeting in force is then left
// as it was.
bool HouseDesigner::BeginPlacing() {
    const HouseDesignerState& state = TheHouseDesignerState();
    if (state.selectedGraphic == -1 || !IsBuildingTool(state.tool)) {
        return false;
    }
    Arm();
    if (PlacementPreview* preview = ThePlacementPreview()) {
        const int32_t z = state.roofMode ? RoofPieceOffset(state.selectedGraphic) : 0;
        // A list of one piece at the origin, so the preview has no offset of its own except a roof
        // piece's height.
        const std::array<ObjectListRecord, 1> piece{{{state.selectedGraphic, 0, 0, 0, z}}};
        preview->LoadObjectList(piece, 0, 0, 0);
    }
    return true;
}

void HouseDesigner::BeginErasing() {
    if (TheHouseDesignerState().tool == EraseTool) {
        Arm();
    }
}

void HouseDesigner::BeginPicking() {
    if (TheHouseDesignerState().tool == PickTool) {
        Arm();
    }
}

// With this tool the selected graphic is the id of a multi, not of a tile, so the preview loads a
// whole block.
void HouseDesigner::BeginStairs() {
    const HouseDesignerState& state = TheHouseDesignerState();
    if (state.selectedGraphic == -1 || state.tool != StairsTool) {
        return;
    }
    Arm();
    if (PlacementPreview* preview = ThePlacementPreview()) {
        preview->LoadMulti(state.selectedGraphic, 0, 0, 0);
    }
}

void HouseDesigner::StopTargeting() {
    // Dropped before targeting ends, so that HoldsTarget already answers false for whatever the
    // hook sets off.
    TheHouseDesignDisplay().targetArmed = false;
    CallHook(&ApplicationRequests::endTargeting);
    TheNetworkState().TargetRequest.cursorFlags = 0;
    ClearMarks();
}

bool HouseDesigner::TargetTileUnderPointer(int32_t& x, int32_t& y) {
    int32_t pointerX = 0;
    int32_t pointerY = 0;
    GetCursorPointerPosition(pointerX, pointerY);
    return LandTileAtScreenPoint(pointerX, pointerY + GetViewHeightOffset(), x, y);
}

// The eraser works on the object under the pointer, the building and stairs tools on the land tile
// there; other tools mark nothing. `force` matters to placement only.
void HouseDesigner::UpdatePreviewAtCursor(bool force) {
    DynamicObject* house = DesignedHouseObject();
    if (house == nullptr || house->multiComponents == nullptr) {
        return;
    }
    const int32_t tool = TheHouseDesignerState().tool;
    if (tool == EraseTool) {
        int32_t x = 0;
        int32_t y = 0;
        GetCursorPointerPosition(x, y);
        // Picking wants coordinates within the game area: a pointer at 100 with an offset of 4 is
        // looked up at 96.
        MarkEraseAt(house, PickObjectAtViewPoint(x - TheDisplayGeometry().GameAreaOffset.x,
                                                 y - TheDisplayGeometry().GameAreaOffset.y, false));
        return;
    }
    int32_t tileX = 0;
    int32_t tileY = 0;
    if ((IsBuildingTool(tool) || tool == StairsTool) && TargetTileUnderPointer(tileX, tileY)) {
        MarkPlacementAt(house, tileX, tileY, force);
    }
}

void HouseDesigner::MarkPlacementAt(DynamicObject* house, int32_t tileX, int32_t tileY, bool force) {
    HouseDesignerState& state = TheHouseDesignerState();
    // Walking all pieces is saved while the pointer stays on one tile. `force` repeats the pass
    // when the design may have changed under it.
    if (house == nullptr || house->multiComponents == nullptr ||
        (tileX == state.lastTargetX && tileY == state.lastTargetY && !force)) {
        return;
    }
    state.lastTargetX = tileX;
    state.lastTargetY = tileY;
    const int32_t tool = state.tool;
    int32_t low = 0;
    int32_t high = 0;
    // Front steps chosen on level 1 stand at the foundation, so they are compared with the pieces
    // of level 0.
    if (tool == FrontStepTool && GetCurrentFloor() == 1) {
        GetFloorZRange(0, low, high);
    } else {
        GetFloorZRange(-1, low, high);
        // Stairs reach above their own level: a range of 7 to 27 becomes 7 to 47, so pieces in the
        // way higher up are marked too.
        high += tool == StairsTool ? StairHeadroom : 0;
    }
    const bool lowSelected = DesignTileHeight(state.selectedGraphic) < 2;
    // Starts as an empty box: no x is both at least 0 and at most -1, so nothing counts as covered
    // when the bounds can't be found.
    int32_t blockMinX = 0;
    int32_t blockMinY = 0;
    int32_t blockMaxX = -1;
    int32_t blockMaxY = -1;
    if (tool == StairsTool &&
        GetMultiBounds(blockMinX, blockMinY, blockMaxX, blockMaxY, state.selectedGraphic, true)) {
        // The bounds are relative to the block's origin: -1 to 1 at tile 100 becomes 99 to 101.
        blockMinX += tileX;
        blockMaxX += tileX;
        blockMinY += tileY;
        blockMaxY += tileY;
    }
    bool anyCovered = false;
    for (const MultiComponentList::Node& node : house->multiComponents->Nodes()) {
        StaticObject* piece = node.component.Get();
        if (piece == nullptr) {
            continue;
        }
        // The stairs tool is excepted because its selection is a multi id, for which the tile
        // height says nothing.
        if (lowSelected && tool != StairsTool) {
            Unmark(*piece); // floor pieces cover nothing
            continue;
        }
        bool covered = false;
        if (tool == StairsTool) {
            covered = piece->x >= blockMinX && piece->x <= blockMaxX && piece->y >= blockMinY &&
                      piece->y <= blockMaxY && piece->z >= low && piece->z <= high;
        } else {
            // A piece of the selected graphic is not marked, since placing the same one again
            // would not change it.
            covered = piece->x == tileX && piece->y == tileY &&
                      IsInFloorRange(piece->graphic, piece->z, low, high) &&
                      piece->graphic != state.selectedGraphic;
        }
        if (!covered) {
            Unmark(*piece);
            continue;
        }
        anyCovered = true;
        // Must be read before Mark, which would make it true for each piece. A tall piece under a
        // stair block is thus tinted Covered on the first pass and Pointed on later passes while
        // it stays covered.
        const bool marked = FindMark(*piece) != TheHouseDesignDisplay().marks.end();
        const bool tallUnderBlock = tool == StairsTool && IsTallDesignPiece(piece->graphic);
        Mark(*piece, marked && tallUnderBlock ? HouseDesignTints::Pointed : HouseDesignTints::Covered);
    }
    if (anyCovered) {
        RestoreHighlightedFloorMarker();
    } else {
        HighlightFloorMarkerAt(tileX, tileY);
    }
    if (PlacementPreview* preview = ThePlacementPreview()) {
        // Judged apart from the marks: a tile may have covered pieces and still accept the
        // placement.
        preview->SetHue(CanPlaceAt(tileX, tileY) ? 0 : RefusedPreviewHue);
    }
}

void HouseDesigner::MarkEraseAt(DynamicObject* house, WorldObject* picked) {
    HouseDesignDisplayState& display = TheHouseDesignDisplay();
    // Nothing is done while the same object stays picked, including none at all twice in a row.
    if (house == nullptr || house->multiComponents == nullptr || display.lastPickedObject.Get() == picked) {
        return;
    }
    display.lastPickedObject = picked;
    int32_t low = 0;
    int32_t high = 0;
    EraseWindow(low, high);
    for (const MultiComponentList::Node& node : house->multiComponents->Nodes()) {
        StaticObject* piece = node.component.Get();
        if (piece == nullptr) {
            continue;
        }
        // Compared by pointer, so at most the picked piece is tinted; picking something outside
        // the house or the level's range clears the earlier mark.
        if (piece == picked && IsInFloorRange(piece->graphic, piece->z, low, high)) {
            Mark(*piece, HouseDesignTints::Pointed);
        } else {
            Unmark(*piece);
        }
    }
}

// `object` matters to the eraser and the picker only; placing reads the pointer's tile itself and
// takes null.
void HouseDesigner::OnTarget(WorldObject* object) {
    HouseDesignerState& state = TheHouseDesignerState();
    if (state.houseSerial == 0) {
        return;
    }
    DynamicObject* house = FindObjectBySerial(state.houseSerial);
    if (house == nullptr) {
        // The house is gone, so its serial is forgotten, which also makes HoldsTarget refuse
        // further input.
        state.houseSerial = 0;
        return;
    }
    switch (state.tool) {
    case PlaceTool:
    case WallTool:
    case FrontStepTool:
        PlaceAtCursor(house);
        break;
    case EraseTool:
        EraseObject(house, object);
        break;
    case StairsTool:
        PlaceStairsAtCursor(house);
        break;
    case PickTool:
        if (object != nullptr && object->IsStaticObject()) {
            const int32_t graphic = static_cast<const StaticObject*>(object)->graphic;
            int32_t kind = 0;
            int32_t category = 0;
            int32_t id = 0;
            bool alternate = false;
            // A graphic that belongs to no rule entry is ignored, leaving the catalogue as it is.
            if (FindRuleEntryOfGraphic(graphic, kind, category, id, alternate)) {
                ShowHouseCatalogueEntry(graphic, kind, category, id, alternate);
            }
        }
        break;
    default:
        break;
    }
}

void HouseDesigner::PlaceAtCursor(DynamicObject* house) {
    // Armed again before placing, so the tool stays in hand for the next piece even if this one is
    // refused.
    BeginPlacing();
    int32_t tileX = 0;
    int32_t tileY = 0;
    if (TargetTileUnderPointer(tileX, tileY)) {
        PlaceAt(house, tileX, tileY);
    }
}

void HouseDesigner::PlaceAt(DynamicObject* house, int32_t tileX, int32_t tileY) {
    if (!CanPlaceAt(tileX, tileY)) {
        // Forced because the pointer is usually still on the last target tile, where an ordinary
        // update would return early and keep the old preview hue.
        UpdatePreviewAtCursor(true);
        return;
    }
    if (house == nullptr || house->multiComponents == nullptr) {
        return;
    }
    const HouseDesignerState& state = TheHouseDesignerState();
    const int32_t graphic = state.selectedGraphic;
    // Components are stored relative to the house: tile 103 with the house at 100 gives 3.
    const int32_t dx = tileX - house->x;
    const int32_t dy = tileY - house->y;
    int32_t floor = 0;
    if (state.tool == FrontStepTool) {
        // The result is not used; the base level is read only after this call. An unknown base
        // counts as 0.
        GetCurrentFloor();
        floor = state.baseLevel != UnknownBaseLevel ? state.baseLevel : 0;
    } else {
        floor = CurrentFloorLow();
    }
    const int32_t dz = floor - house->z;
    // The check looks at floor height, which is not where a roof piece goes, so roof pieces skip
    // it and are sent each time.
    if (!state.roofMode &&
        house->multiComponents->Find(dx, dy, dz, static_cast<uint16_t>(graphic)) != nullptr) {
        return; // already there: nothing to tell the server
    }
    if (state.roofMode) {
        SendHouseDesignCommand(Codes::PlaceRoofPiece, {graphic, dx, dy, RoofPieceOffset(graphic)});
    } else {
        SendHouseDesignCommand(Codes::PlacePiece, {graphic, dx, dy});
    }
    // The local copy is changed without waiting for the server's answer, so the piece shows at
    // once.
    ReplaceComponentsAt(house, dx, dy, dz, static_cast<uint16_t>(graphic), 0, PlacementBand);
    ReplaceHouse(*house);
}

void HouseDesigner::PlaceStairsAtCursor(DynamicObject* house) {
    BeginStairs();
    int32_t tileX = 0;
    int32_t tileY = 0;
    if (TargetTileUnderPointer(tileX, tileY)) {
        PlaceStairsAt(house, tileX, tileY);
    }
}

void HouseDesigner::PlaceStairsAt(DynamicObject* house, int32_t tileX, int32_t tileY) {
    if (!CanPlaceAt(tileX, tileY)) {
        UpdatePreviewAtCursor(true);
        return;
    }
    if (house == nullptr) {
        return;
    }
    const int32_t multiId = TheHouseDesignerState().selectedGraphic;
    const int32_t dx = tileX - house->x;
    const int32_t dy = tileY - house->y;
    SendHouseDesignCommand(Codes::PlaceStairBlock, {multiId, dx, dy});
    // The command carries no height, while the local block needs one relative to the house: a
    // floor at 12 with the house at 5 gives 7.
    PlaceStairs(multiId, dx, dy, CurrentFloorLow() - house->z);
}

void HouseDesigner::EraseObject(DynamicObject* house, WorldObject* object) {
    if (object == nullptr || !object->IsStaticObject()) {
        return;
    }
    if (TheHouseDesignerState().tool == EraseTool) {
        BeginErasing(); // the eraser stays in the hand
    }
    if (house == nullptr || house->multiComponents == nullptr) {
        return;
    }
    const auto* piece = static_cast<const StaticObject*>(object);
    int32_t low = 0;
    int32_t high = 0;
    EraseWindow(low, high);
    const auto& nodes = house->multiComponents->Nodes();
    // Height alone would also accept a static of the world or of another house, so the piece must
    // be one of this house's own components.
    const bool ownPiece = std::any_of(nodes.begin(), nodes.end(), [&](const MultiComponentList::Node& node) {
        return node.component.Get() == piece;
    });
    if (!IsInFloorRange(piece->graphic, piece->z, low, high) || !ownPiece ||
        piece->graphic == FloorPlaceholderGraphic) {
        return;
    }
    // The piece goes with the removal: what follows works from this copy.
    const HouseDesignComponent erased{piece->graphic, piece->hue, static_cast<int16_t>(piece->x - house->x),
                                      static_cast<int16_t>(piece->y - house->y),
                                      static_cast<int16_t>(piece->z - house->z)};
    // Kept in world coordinates for the comparison with the foundation bounds below; the copy's y
    // is relative to the house.
    const int32_t worldY = piece->y;
    const bool roof = IsRoofGraphic(erased.graphic);
    SendHouseDesignCommand(roof ? Codes::DeleteRoofPiece : Codes::DeletePiece,
                           {erased.graphic, erased.x, erased.y, erased.z});
    const uint32_t serial = TheHouseDesignerState().houseSerial;
    RemoveComponent(serial, erased);
    const int32_t floor = GetCurrentFloor();
    if (IsStairRuleGraphic(erased.graphic)) {
        int32_t minX = 0;
        int32_t minY = 0;
        int32_t maxX = 0;
        int32_t maxY = 0;
        // Without foundation bounds the zeros are never compared, and the step counts as not on
        // the front edge.
        const bool onFrontSteps = GetFoundationBounds(minX, minY, maxX, maxY, 0) && worldY == maxY;
        // On levels 0 and 1 a step on the foundation's last row goes alone; any other stair piece
        // takes its run with it.
        if (!(floor <= 1 && onFrontSteps)) {
            ClearStairRun(erased);
        }
    }
    // A low piece taken from level 1 leaves a placeholder in its spot, so the floor keeps a
    // component there. The eraser refuses that placeholder above, so it can't be removed in turn.
    if (floor == 1 && !IsTallDesignPiece(erased.graphic) && !roof) {
        AddComponent(serial, {FloorPlaceholderGraphic, 0, erased.x, erased.y, erased.z});
    }
}

// True means the press is used up. Null will do as the object, since the building tools never look
// at it.
bool TakeHouseDesignPress() {
    if (!HoldsTarget() || !IsBuildingTool(TheHouseDesignerState().tool)) {
        return false;
    }
    HouseDesigner::OnTarget(nullptr);
    return true;
}

bool TakeHouseDesignTarget(WorldObject* object) {
    if (!HoldsTarget()) {
        return false;
    }
    // The building tools placed at the press already; the click that ends it adds nothing.
    if (!IsBuildingTool(TheHouseDesignerState().tool)) {
        HouseDesigner::OnTarget(object);
    }
    // True for building tools as well, so the click that follows their press is not handled a
    // second time elsewhere.
    return true;
}
