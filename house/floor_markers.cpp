/*
 * Lays translucent marker tiles over the upper levels of the house being designed, and recolours,
 * hides or destroys them as the design goes on. BuildFloorGrid clears the old set, creates a
 * marker for each inner tile of the foundation, then drops those already covered by a flat piece.
 * The shared HouseDesignDisplayState keeps weak handles, so a marker may be gone and each use
 * checks for null. Destroying a marker and dropping its handle are therefore two separate steps.
 */
#include "core/call_hook.h"
#include "core/hook_tables.h"
#include "house/house_design_display.h"
#include "house/house_designer_services.h"
#include "house/house_designer_state.h"
#include "house/house_tile_facts.h"
#include "world/dynamic_object.h"
#include "world/object_lookup.h"
#include "world/object_view_requests.h"
#include "world/player_mobile.h"
#include "world/player_services.h"
#include "world/world_model.h"

#include <algorithm>

namespace {

constexpr uint16_t HighlightedMarkerHue = 52;
constexpr int32_t LevelRise = 20;
// The first level with markers: level 1 stands on the ground's own floor.
constexpr int32_t FirstMarkedLevelRise = 27;
// With three floors the highest markers lie at base + 20 * 3 - 13 = base + 47, one LevelRise above
// the first at base + 27. With one floor the limit is base + 7, below the first, so none are made.
constexpr int32_t LevelTopOffset = 13;

// Null both when no house is set (serial 0) and when the serial finds no object, so callers need a
// single test.
DynamicObject* DesignedHouseObject() {
    const uint32_t serial = TheHouseDesignerState().houseSerial;
    return serial != 0 ? FindObjectBySerial(serial) : nullptr;
}

// Also used to put the highlight on. Both hues change together, and the redraw request lets the
// new one show.
void Restore(HousePreviewTile& marker, uint16_t hue) {
    marker.hue = hue;
    marker.drawHue = hue;
    CallHook(&ObjectViewRequests::invalidateWorldObject, &marker);
}

// The redraw is requested while the marker still exists; a handle whose marker is gone is ignored.
void DestroyMarker(const Weak<HousePreviewTile>& handle) {
    if (HousePreviewTile* marker = handle.Get()) {
        CallHook(&ObjectViewRequests::invalidateWorldObject, marker);
        marker->Destroy();
    }
}

// A marker shows only to a player standing at or above it.
void ShowOrHide(HousePreviewTile& marker, int32_t playerZ) {
    if (playerZ < marker.z) {
        // The redraw request is made while the marker stands in the world: before the removal
        // here, after the placing below. The detached tests keep a marker from being removed or
        // placed twice.
        if (!marker.detached) {
            CallHook(&ObjectViewRequests::invalidateWorldObject, &marker);
            marker.RemoveFromWorld();
        }
    } else if (marker.detached) {
        // A hidden marker keeps its coordinates, so it can return to the same spot.
        marker.PlaceAt(marker.x, marker.y, marker.z);
        CallHook(&ObjectViewRequests::invalidateWorldObject, &marker);
    }
}

} // namespace

// The handle is dropped in either case, so a second call does nothing and cannot apply the saved
// hue again.
void RestoreHighlightedFloorMarker() {
    HouseDesignDisplayState& display = TheHouseDesignDisplay();
    if (HousePreviewTile* marker = display.highlightedMarker.Get()) {
        Restore(*marker, display.savedMarkerHue);
    }
    display.highlightedMarker.Reset();
}

// A new marker is in the world as soon as it is built; AddFloorMarker takes it out again when it
// should start hidden.
HousePreviewTile::HousePreviewTile(int32_t atX, int32_t atY, int32_t atZ, uint16_t markerHue) {
    SetGraphic(MarkerGraphic);
    hue = markerHue;
    drawHue = markerHue;
    // Always drawn see-through, whatever its tile says.
    drawMode = DrawModes::Translucent;
    PlaceAt(atX, atY, atZ);
}

namespace {

// The markers are objects of the world: a reset takes them out of it before the state goes.
struct DesignDisplayHome {
    HouseDesignDisplayState display;

    void Reset() {
        for (const Weak<HousePreviewTile>& marker : display.floorMarkers) {
            DestroyMarker(marker);
        }
        display = HouseDesignDisplayState();
    }
};

} // namespace

HouseDesignDisplayState& TheHouseDesignDisplay() {
    return ContextObject<DesignDisplayHome>().display;
}

void ResetHouseDesignDisplay() {
    ContextObject<DesignDisplayHome>().Reset();
}

uint16_t FloorMarkerHueAt(int32_t z) {
    // Indexed by level, so the first value is a filler the loop does not read. A z inside level
    // 3's range gives 86; level 1 and heights outside the four ranges give 0.
    static constexpr uint16_t Hues[] = {0, 0, 81, 86, 91};
    for (int32_t level = 1; level <= 4; ++level) {
        int32_t low = 0;
        int32_t high = 0;
        HouseDesigner::GetFloorZRange(level, low, high);
        if (z >= low && z <= high) {
            return Hues[level];
        }
    }
    return 0;
}

void HouseDesigner::AddFloorMarker(int32_t x, int32_t y, int32_t z) {
    auto* marker = new HousePreviewTile(x, y, z, FloorMarkerHueAt(z));
    TheHouseDesignDisplay().floorMarkers.emplace_back(marker);
    const PlayerMobile* player = ThePlayer();
    // The same height test as in ShowOrHide, so a marker starts in the state
    // UpdateMarkerVisibility would give it. Without a player it starts hidden.
    if (player != nullptr && player->z >= z) {
        CallHook(&ObjectViewRequests::invalidateWorldObject, marker);
    } else {
        marker->RemoveFromWorld();
    }
}

void HouseDesigner::RemoveFloorMarkersAt(int32_t x, int32_t y, int32_t z) {
    std::vector<Weak<HousePreviewTile>>& markers = TheHouseDesignDisplay().floorMarkers;
    std::erase_if(markers, [&](const Weak<HousePreviewTile>& handle) {
        const HousePreviewTile* marker = handle.Get();
        // Handles of markers that are already gone are swept out on the way, whatever their place
        // was.
        if (marker == nullptr) {
            return true;
        }
        if (marker->x != x || marker->y != y || marker->z != z) {
            return false;
        }
        DestroyMarker(handle);
        return true;
    });
}

void HouseDesigner::DeleteFloorMarkers() {
    HouseDesignDisplayState& display = TheHouseDesignDisplay();
    // The old hue need not be put back, as the marker itself is destroyed just below.
    display.highlightedMarker.Reset();
    for (const Weak<HousePreviewTile>& marker : display.floorMarkers) {
        DestroyMarker(marker);
    }
    display.floorMarkers.clear();
}

void HouseDesigner::BuildFloorGrid() {
    const DynamicObject* house = DesignedHouseObject();
    // Without a house or its components the old markers stay as they are. Past this point they are
    // gone, even if a later step gives up.
    if (house == nullptr || house->multiComponents == nullptr) {
        return;
    }
    DeleteFloorMarkers();
    int32_t minX = 0;
    int32_t minY = 0;
    int32_t maxX = 0;
    int32_t maxY = 0;
    if (!GetFoundationBounds(minX, minY, maxX, maxY, 0)) {
        return;
    }
    // The x side counts both edges while the y side leaves out one row: bounds 0..7 by 0..8 count
    // as 8 by 8.
    const int32_t floors = GetFloorCount(maxX - minX + 1, maxY - minY);
    // The result is not used. The call comes before baseLevel is read, and that order should be
    // kept.
    GetCurrentFloor();
    const int32_t base = TheHouseDesignerState().baseLevel;
    if (base == UnknownBaseLevel) {
        return;
    }
    // Levels 2 and up; the west column, the north row and the front steps' row get none.
    for (int32_t z = base + FirstMarkedLevelRise; z <= base + LevelRise * floors - LevelTopOffset;
         z += LevelRise) {
        // Bounds 0..7 by 0..8 give x 1..7 and y 1..7, so 49 markers on each level.
        for (int32_t x = minX + 1; x <= maxX; ++x) {
            for (int32_t y = minY + 1; y <= maxY - 1; ++y) {
                AddFloorMarker(x, y, z);
            }
        }
    }
    // A piece lower than 2 removes the marker at exactly its own position. Node offsets are
    // relative to the house while markers hold world coordinates, hence the sums.
    for (const MultiComponentList::Node& node : house->multiComponents->Nodes()) {
        const StaticObject* piece = node.component.Get();
        if (piece != nullptr && DesignTileHeight(piece->graphic) < 2) {
            RemoveFloorMarkersAt(house->x + node.x, house->y + node.y, house->z + node.z);
        }
    }
}

void HouseDesigner::HighlightFloorMarkerAt(int32_t x, int32_t y) {
    // Must come before savedMarkerHue is overwritten below, and keeps at most one marker
    // highlighted. When no marker matches the point, the old highlight is still taken off.
    RestoreHighlightedFloorMarker();
    int32_t low = 0;
    int32_t high = 0;
    GetFloorZRange(-1, low, high);
    HouseDesignDisplayState& display = TheHouseDesignDisplay();
    for (const Weak<HousePreviewTile>& handle : display.floorMarkers) {
        HousePreviewTile* marker = handle.Get();
        if (marker != nullptr && marker->x == x && marker->y == y && marker->z == low) {
            display.highlightedMarker = marker;
            // Saved before the recolouring, or the highlight hue itself would be put back later.
            display.savedMarkerHue = marker->hue;
            Restore(*marker, HighlightedMarkerHue);
            return;
        }
    }
}

void HouseDesigner::UpdateMarkerVisibility() {
    const PlayerMobile* player = ThePlayer();
    if (player == nullptr) {
        return;
    }
    for (const Weak<HousePreviewTile>& handle : TheHouseDesignDisplay().floorMarkers) {
        if (HousePreviewTile* marker = handle.Get()) {
            ShowOrHide(*marker, player->z);
        }
    }
}

void HouseComponents::UpdateVisibility() {
    HouseDesigner::UpdateMarkerVisibility();
}

void HouseDesigner::ClearMarks() {
    HouseDesignDisplayState& display = TheHouseDesignDisplay();
    if (const DynamicObject* house = DesignedHouseObject();
        house != nullptr && house->multiComponents != nullptr) {
        // Pieces are matched by graphic and exact position. The marks tell which pieces need a
        // redraw, so they can be cleared only after this loop.
        for (const MultiComponentList::Node& node : house->multiComponents->Nodes()) {
            StaticObject* piece = node.component.Get();
            if (piece == nullptr) {
                continue;
            }
            const bool marked = std::any_of(display.marks.begin(), display.marks.end(),
                                            [&](const HouseDesignComponent& mark) {
                                                return mark.graphic == piece->graphic && mark.x == piece->x &&
                                                       mark.y == piece->y && mark.z == piece->z;
                                            });
            if (marked) {
                CallHook(&ObjectViewRequests::invalidateWorldObject, piece);
            }
        }
    }
    // Done even when there is no house, so marks and highlight do not outlive it.
    display.marks.clear();
    RestoreHighlightedFloorMarker();
}
