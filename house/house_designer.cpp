/*
 * Keeps the state of a house design session and changes the house piece by piece. BeginDesign
 * stores the house's serial, builds the validator, counts the pieces and opens the designer
 * window; Exit and EndDesign are the ways out and share ForgetDesign. An added or removed piece
 * goes to the house in the world first, then to the design cache, the floor markers, the counters
 * and the validator, so that these stay in step. The window learns of new counts by polling
 * HaveCountsChanged while it draws.
 */
#include "core/call_hook.h"
#include "core/hook_tables.h"
#include "display/view_redraws.h"
#include "house/house_design_display.h"
#include "house/house_designer_services.h"
#include "house/house_designer_state.h"
#include "house/house_rule_lists.h"
#include "house/house_tile_facts.h"
#include "net/network_state.h"
#include "ui/application_requests.h"
#include "world/multi_component_list.h"
#include "world/object_lookup.h"
#include "world/world_model.h"

namespace {

// Pieces lower than this leave the cell without floor: a floor marker shows it.
constexpr int32_t MarkedBelowHeight = 2;

// The house is redrawn where it stands, its components with it.
void ReplaceHouse(DynamicObject& house) {
    house.MoveTo(house.x, house.y, house.z);
    house.MoveMulti();
}

// Does nothing without a validator, so edits still work for a house whose foundation bounds were
// not found.
void CheckDesign(uint32_t houseSerial) {
    if (HouseDesignValidator* validator = TheHouseDesignerState().validator.get()) {
        validator->Analyze(houseSerial);
    }
}

// A door or teleporter raises both counters. The window subtracts one from the other: 120
// components with 3 doors are shown as 117 and 3.
void CountPiece(uint16_t graphic, int32_t change) {
    HouseDesignerState& state = TheHouseDesignerState();
    state.componentCount += change;
    if (HouseDesigner::IsDoorOrTeleporter(graphic)) {
        state.doorCount += change;
    }
}

// Steps every way of leaving design mode shares.
void ForgetDesign() {
    HouseDesignerState& state = TheHouseDesignerState();
    state.houseSerial = 0;
    state.componentCount = 0;
    state.doorCount = 0;
    // -1 differs from the counts of 0 set above, so the next HaveCountsChanged reports a change
    // and the window repaints.
    state.reportedComponentCount = -1;
    state.reportedDoorCount = -1;
    state.boundsCache = {};
    state.validator.reset();
    HouseDesigner::DeleteFloorMarkers();
    CallHook(&ViewRedraws::requestFullRedraw);
}

} // namespace

HouseDesignerState& TheHouseDesignerState() {
    return ContextObject<HouseDesignerState>();
}

void ResetHouseDesignerState() {
    // The display goes first, so the floor markers are destroyed before the rest of the state is
    // replaced.
    ResetHouseDesignDisplay();
    TheHouseDesignerState() = HouseDesignerState();
}

uint32_t HouseDesigner::DesignedHouse() {
    return TheHouseDesignerState().houseSerial;
}

HouseDesignValidator* HouseDesigner::Validator() {
    return TheHouseDesignerState().validator.get();
}

int32_t HouseDesigner::Tool() {
    return TheHouseDesignerState().tool;
}

int32_t HouseDesigner::ComponentCount() {
    return TheHouseDesignerState().componentCount;
}

int32_t HouseDesigner::DoorCount() {
    return TheHouseDesignerState().doorCount;
}

// Counts afresh from the house's live pieces, for use after the whole component list was replaced.
// The counters stay at 0 when the house is not found.
void HouseDesigner::RecountComponents() {
    HouseDesignerState& state = TheHouseDesignerState();
    state.reportedComponentCount = -1;
    state.reportedDoorCount = -1;
    state.componentCount = 0;
    state.doorCount = 0;
    const DynamicObject* house = FindObjectBySerial(state.houseSerial);
    if (house == nullptr || house->multiComponents == nullptr) {
        return;
    }
    for (const MultiComponentList::Node& node : house->multiComponents->Nodes()) {
        const StaticObject* component = node.component.Get();
        // Graphics 0 and 1 are not pieces; the packet handler puts an entry with graphic 1 at the
        // front of each design it decodes.
        if (component != nullptr && component->graphic > 1) {
            CountPiece(component->graphic, 1);
        }
    }
}

// Asking also marks the counts as seen, so one change is reported once. A second caller would take
// the news away from the window.
bool HouseDesigner::HaveCountsChanged() {
    HouseDesignerState& state = TheHouseDesignerState();
    if (state.componentCount == state.reportedComponentCount && state.doorCount == state.reportedDoorCount) {
        return false;
    }
    state.reportedComponentCount = state.componentCount;
    state.reportedDoorCount = state.doorCount;
    return true;
}

void HouseDesigner::BeginDesign(uint32_t houseSerial) {
    // Edited rule files take effect with the next design.
    TheHouseRuleLists().Reload();
    HouseDesignerState& state = TheHouseDesignerState();
    // Stored before the steps below, because RecountComponents finds the house through it.
    state.houseSerial = houseSerial;
    state.componentCount = 0;
    state.doorCount = 0;
    state.reportedComponentCount = -1;
    state.reportedDoorCount = -1;
    state.boundsCache = {};
    state.validator.reset();
    int32_t minX = 0;
    int32_t minY = 0;
    int32_t maxX = 0;
    int32_t maxY = 0;
    if (GetFoundationBounds(minX, minY, maxX, maxY, 0)) {
        const DynamicObject* house = FindObjectBySerial(houseSerial);
        // The limits are passed as both x values and then both y values, not in the order in which
        // GetFoundationBounds fills them.
        state.validator = std::make_unique<HouseDesignValidator>(
            house != nullptr ? house->x : 0, house != nullptr ? house->y : 0, house != nullptr ? house->z : 0,
            minX, maxX, minY, maxY, GetFloorCount(-1, -1));
    }
    RecountComponents();
    CheckDesign(houseSerial);
    // The window's constructor sets the neutral tool and resets the floor states, so the floor
    // markers are built after it.
    OpenHouseDesignerGump();
    BuildFloorGrid();
    CallHook(&ViewRedraws::requestFullRedraw);
}

void HouseDesigner::Exit() {
    ForgetDesign();
    if (ThePlayer() != nullptr) {
        SendHouseDesignCommand(12);
    }
}

// The window closes while the serial is still stored, since its closing steps look the house up to
// show its pieces normally again.
void HouseDesigner::EndDesign() {
    CloseHouseDesignerGump();
    ForgetDesign();
}

// A tool other than NoTool is simply stored. NoTool ends the designer's hold on the view: looks,
// marks, targeting, base level and chosen graphic are all put back.
void HouseDesigner::SetTool(int32_t tool) {
    HouseDesignerState& state = TheHouseDesignerState();
    state.tool = tool;
    if (tool != NoTool) {
        return;
    }
    // Every piece is shown normally again, and the designer lets go of the targeting.
    ApplyFloorState(-1, 0, true);
    ClearMarks();
    TheHouseDesignDisplay().targetArmed = false;
    CallHook(&ApplicationRequests::endTargeting);
    TheNetworkState().TargetRequest.cursorFlags = 0;
    state.baseLevel = UnknownBaseLevel;
    state.selectedGraphic = -1;
    // Cleared at the end, because ApplyFloorState above finds the house by this serial.
    state.houseSerial = 0;
}

// The component's position is an offset from the house. A piece with the same graphic at the same
// offset is not added twice, even when its hue differs.
void HouseDesigner::AddComponent(uint32_t houseSerial, const HouseDesignComponent& component) {
    DynamicObject* house = FindObjectBySerial(houseSerial);
    if (house == nullptr || house->multiComponents == nullptr ||
        house->multiComponents->Find(component.x, component.y, component.z, component.graphic) != nullptr) {
        return;
    }
    house->AddMultiComponent(component.x, component.y, component.z, component.graphic, false, 1,
                             component.hue);
    HouseDesignCache::AddComponent(houseSerial, component);
    if (DesignTileHeight(component.graphic) < MarkedBelowHeight) {
        // A piece of height 0 or 1 serves as floor, so the marker there goes. Markers stand at
        // world positions: offset 2, -3, 7 of a house at 1500, 1600, 0 is 1502, 1597, 7.
        RemoveFloorMarkersAt(house->x + component.x, house->y + component.y, house->z + component.z);
    }
    ReplaceHouse(*house);
    CountPiece(component.graphic, 1);
    CheckDesign(houseSerial);
}

// Unlike AddComponent, this matches the hue as well. When nothing matches it returns false and
// leaves the cache, markers and counters untouched.
bool HouseDesigner::RemoveComponent(uint32_t houseSerial, const HouseDesignComponent& component) {
    DynamicObject* house = FindObjectBySerial(houseSerial);
    if (house == nullptr || house->multiComponents == nullptr ||
        !house->multiComponents->RemoveMatching(component.graphic, component.hue, component.x, component.y,
                                                component.z)) {
        return false;
    }
    HouseDesignCache::RemoveComponent(houseSerial, component);
    // Markers belong to the house being designed; no other house's pieces leave any behind.
    if (houseSerial == TheHouseDesignerState().houseSerial &&
        DesignTileHeight(component.graphic) < MarkedBelowHeight) {
        AddFloorMarker(house->x + component.x, house->y + component.y, house->z + component.z);
    }
    ReplaceHouse(*house);
    CountPiece(component.graphic, -1);
    CheckDesign(houseSerial);
    return true;
}

// Removes the pieces one at a time through RemoveComponent, so that cache, markers and counts
// follow each of them. The house and its list are looked up again on every pass, because a removal
// changes the list and the node found before may no longer exist.
void HouseDesigner::RemoveComponentsAtOffset(uint32_t houseSerial, int32_t x, int32_t y, int32_t z) {
    for (;;) {
        DynamicObject* house = FindObjectBySerial(houseSerial);
        if (house == nullptr || house->multiComponents == nullptr) {
            return;
        }
        const MultiComponentList::Node* found = nullptr;
        for (const MultiComponentList::Node& node : house->multiComponents->Nodes()) {
            if (node.x == x && node.y == y && node.z == z && node.component) {
                found = &node;
                break;
            }
        }
        if (found == nullptr) {
            // Nodes whose piece is already gone have nothing to count; they only leave the list.
            house->multiComponents->RemoveAt(x, y, z);
            return;
        }
        const StaticObject* piece = found->component.Get();
        // Stopping on failure matters: the same node would be found again on the next pass and the
        // loop would never end.
        if (!RemoveComponent(houseSerial, {piece->graphic, piece->hue, found->x, found->y, found->z})) {
            return;
        }
    }
}
