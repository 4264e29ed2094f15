/*
 * Holds the component list of what is about to be placed and turns it into PlacementPiece objects
 * around a cell. Loading a list goes through TakeList, PlaceAt creates the pieces, and ClearPieces
 * deletes them. The preview owns the list, but the pieces hang in the world model's own list, so
 * dropping one does not drop the other.
 */
#include "world/placement_preview.h"

#include "core/call_hook.h"
#include "world/house_designer_requests.h"
#include "world/multis.h"
#include "world/object_lookup.h"
#include "world/object_view_requests.h"
#include "world/placement_piece.h"
#include "world/world_model.h"
#include "world/world_startup.h"
#include "world/world_update_services.h"

namespace {

// House designer tools that build on a floor: 0, 2 and 3 on the current one, 4 from the ground.
constexpr int32_t GroundFloorTool = 4;
constexpr int32_t CurrentFloorLevel = -1;
constexpr int32_t GroundFloorLevel = 0;

bool BuildsOnCurrentFloor(int32_t tool) {
    return tool == 0 || tool == 2 || tool == 3;
}

int32_t FloorLow(int32_t level) {
    int32_t low = 0;
    int32_t high = 0;
    GetHouseFloorZRange(level, low, high);
    return low;
}

} // namespace

void PlacementPreview::TakeList(std::unique_ptr<PreviewComponentList> list) {
    list_ = std::move(list);
    // The new list has not been placed anywhere yet. Pieces of the old list stay until
    // ClearPieces.
    lastX = -1;
    lastY = -1;
    mode = 1;
}

bool PlacementPreview::LoadMulti(int32_t multiId, int32_t offsetX, int32_t offsetY, int32_t offsetZ) {
    const std::vector<MultiComponentRecord> records = LoadMultiComponents(multiId);
    if (records.empty()) {
        return false;
    }
    auto list = std::make_unique<PreviewComponentList>();
    list->name = "multi";
    for (const MultiComponentRecord& record : records) {
        // A record at x 3 with offsetX 1 is kept at 2, relative to the cell later given to
        // PlaceAt.
        list->components.push_back({static_cast<int16_t>(record.x - offsetX),
                                    static_cast<int16_t>(record.y - offsetY),
                                    static_cast<int16_t>(record.z - offsetZ), record.graphic, 0});
    }
    TakeList(std::move(list));
    return true;
}

// An empty span still replaces the list and sets mode 1, unlike a multi without records. Graphic
// and hue keep their low 16 bits.
void PlacementPreview::LoadObjectList(std::span<const ObjectListRecord> records, int32_t offsetX,
                                      int32_t offsetY, int32_t offsetZ) {
    auto list = std::make_unique<PreviewComponentList>();
    list->name = "objlist";
    for (const ObjectListRecord& record : records) {
        list->components.push_back(
            {static_cast<int16_t>(record.x - offsetX), static_cast<int16_t>(record.y - offsetY),
             static_cast<int16_t>(record.z - offsetZ), static_cast<uint16_t>(record.graphic),
             static_cast<uint16_t>(record.hue)});
    }
    TakeList(std::move(list));
}

// Only adds pieces: those from an earlier cell stay until ClearPieces is called.
void PlacementPreview::PlaceAt(int32_t atX, int32_t atY) {
    // With no designer hook the tool is -1, which takes the last branch and stands the pieces on
    // top of the cell.
    const int32_t tool = CallHookOr(-1, &HouseDesignerRequests::currentTool);
    uint8_t drawFlag = 0;
    int32_t base = 0;
    if (BuildsOnCurrentFloor(tool)) {
        base = FloorLow(CurrentFloorLevel);
    } else if (tool == GroundFloorTool) {
        base = FloorLow(CallHook(&HouseDesignerRequests::canPlaceAt, atX, atY) ? GroundFloorLevel
                                                                               : CurrentFloorLevel);
    } else {
        base = GetTopZAt(atX, atY);
        drawFlag = 1;
    }
    base += zOffset;
    if (list_ != nullptr) {
        for (const PreviewComponent& component : list_->components) {
            // Set before the constructor runs, because the piece reads its height from the preview
            // while mode is 1. A floor at 7, zOffset 2 and component z 5 give 14.
            pieceZ = base + component.z;
            // The constructor links the piece into the world model's list, through which
            // ClearPieces later deletes it.
            auto* piece = new PlacementPiece(component.graphic, atX + component.x, atY + component.y,
                                             component.hue, drawFlag);
            CallHook(&ObjectViewRequests::invalidateWorldObject, piece);
        }
    }
    lastX = atX;
    lastY = atY;
    baseZ = base;
}

void PlacementPreview::ClearPieces() {
    PlacementPieceList& pieces = TheWorldModel().placementPieces;
    // Each destructor unlinks its piece, so Front moves on until the list is empty.
    while (PlacementPiece* piece = pieces.Front()) {
        delete piece;
    }
}

bool PlacementPreview::End() {
    if (list_ == nullptr) {
        return false;
    }
    if (mode != 1) {
        return true;
    }
    list_.reset();
    // Cleared with the list, so the next one does not inherit the raised height.
    zOffset = 0;
    pieceZ = 0;
    mode = 0;
    return false;
}

// Changes the stored components only; pieces already standing keep their hue until PlaceAt creates
// new ones.
void PlacementPreview::SetHue(uint16_t hue) {
    if (list_ == nullptr) {
        return;
    }
    for (PreviewComponent& component : list_->components) {
        component.hue = hue;
    }
}

PlacementPreview* ThePlacementPreview() {
    return TheWorldModel().placementPreview.get();
}

void CreatePlacementPreview() {
    TheWorldModel().placementPreview = std::make_unique<PlacementPreview>();
}

void DestroyPlacementPreview() {
    // The pieces must go first, since resetting the preview does not delete them.
    if (PlacementPreview* preview = ThePlacementPreview()) {
        preview->ClearPieces();
    }
    TheWorldModel().placementPreview.reset();
}

void EndPlacementPreview() {
    PlacementPreview* preview = ThePlacementPreview();
    // True from End means the list stays, and its pieces with it. Without a list it is false, so
    // leftover pieces are still cleared.
    if (preview == nullptr || preview->End()) {
        return;
    }
    preview->ClearPieces();
}
