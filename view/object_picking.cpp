#include "view/object_picking.h"

#include "core/call_hook.h"
#include "core/hook_tables.h"
#include "display/display_geometry.h"
#include "display/view_geometry.h"
#include "gfx/rle_image.h"
#include "resources/art_entries.h"
#include "settings/option_values.h"
#include "settings/options.h"
#include "view/mobile_hit_test.h"
#include "view/pick_index.h"
#include "view/transparency_circle.h"
#include "view/world_grid_view.h"
#include "view/world_view_frame.h"
#include "world/container.h"
#include "world/dynamic_object.h"
#include "world/grid_changes.h"
#include "world/house_designer_requests.h"
#include "world/mobile.h"
#include "world/object_lookup.h"
#include "world/placement_piece.h"
#include "world/static_object.h"
#include "world/world_grid.h"

#include <cstdlib>
#include <vector>

namespace {

constexpr int32_t StackOffset = 5;
constexpr int32_t FleshReplacementArt = 0x6127;
constexpr uint32_t RoofFlag = 0x10000000;
constexpr uint32_t SurfaceFlag = 0x200;

bool IsNoDrawGraphic(int32_t graphic) {
    return graphic == 1 || (graphic >= 8600 && graphic <= 8610) || graphic == 8612 || graphic == 8636;
}

bool Contains(const Rect& bounds, int32_t x, int32_t y) {
    return x >= bounds.left && x < bounds.right && y >= bounds.top && y < bounds.bottom;
}

// The 44 x 44 diamond of a flat land tile within its rectangle.
bool InsideDiamond(int32_t dx, int32_t dy) {
    return 20 < dx + dy && dx + dy < 66 && 20 < dy - dx + 43 && dy - dx + 43 < 66;
}

bool HitsStatic(const StaticObject& object, int32_t x, int32_t y) {
    if (IsNoDrawGraphic(object.displayedGraphic)) {
        return false;
    }
    // A piece of the placement preview drawn translucent shows where something would go; it is
    // never what the pointer points at.
    if (object.IsPlacementPiece() && static_cast<const PlacementPiece&>(object).drawFlag != 0) {
        return false;
    }
    const int32_t dx = x - object.bounds.left;
    const int32_t dy = y - object.bounds.top;
    // The option is looked up by name: only for the few pictures it can change.
    const RleImage* picture = object.IsFlesh() && GetBoolOption(u"CensorFlesh")
                                  ? GetArtEntry(FleshReplacementArt)
                                  : object.StaticObject::GetArt();
    if (picture == nullptr) {
        return InsideDiamond(dx, dy);
    }
    if (FindRleRowPixel(picture, dx, dy) != 0) {
        return true;
    }
    return object.IsStack() && FindRleRowPixel(picture, dx - StackOffset, dy - StackOffset) != 0;
}

struct PickOptions {
    bool excludeLand = false;
    bool seeThroughCircle = false;
};

// The rectangle is known to hold (x, y).
bool Hits(WorldObject& object, int32_t x, int32_t y, const PickOptions& options) {
    if (object.IsHidden() || object.IsDrawSlice() || object.IsEffect()) {
        return false;
    }
    if (object.IsLand()) {
        if (options.excludeLand ||
            (TheWorldViewFrame().terrainCut.on && object.z > TheWorldViewFrame().terrainCut.height)) {
            return false;
        }
        return InsideDiamond(x - object.bounds.left, y - object.bounds.top);
    }
    if (object.IsMobile()) {
        return HitTestMobilePicture(static_cast<const Mobile&>(object), x, y);
    }
    if (!object.IsStaticObject()) {
        return false;
    }
    const auto& item = static_cast<const StaticObject&>(object);
    // What the circle shows faded is looked through, not pointed at.
    if (options.seeThroughCircle && IsInSeeThroughCircle(item)) {
        return false;
    }
    if (item.IsCorpse()) {
        return HitTestCorpsePicture(static_cast<const Corpse&>(item), x, y);
    }
    return HitsStatic(item, x, y);
}

// The objects of one cell under the point, kept between walks so that a pick allocates nothing.
struct PickingScratch {
    std::vector<WorldObject*> underPoint;
};

// Calls visit for every object of the visible cells whose rectangle holds world pixel (x, y),
// front-most first, until it answers true. Each cell list is walked once, forwards, keeping the
// few objects under the point; they are then tried from the last drawn.
template <typename Visit> void WalkCellsFrontToBack(int32_t x, int32_t y, Visit&& visit) {
    std::vector<WorldObject*>& underPoint = ContextObject<PickingScratch>().underPoint;
    const std::vector<CellOffset>& order = VisibleCellOrder();
    for (auto cell = order.rbegin(); cell != order.rend(); ++cell) {
        underPoint.clear();
        for (WorldObject* object = GridCellHead(cell->cx, cell->cy); object != nullptr;
             object = object->cellNext) {
            if (Contains(object->bounds, x, y)) {
                underPoint.push_back(object);
            }
        }
        for (auto object = underPoint.rbegin(); object != underPoint.rend(); ++object) {
            if (visit(**object)) {
                return;
            }
        }
    }
}

// The visible objects filed by block, kept between picks while the grid stands still. It is built
// by the second pick that finds the grid as the one before left it, so that a grid that changes
// between every two picks (a crowd on the move) costs no more than walking the cell lists.
struct KeptPickIndex {
    PickIndex index;
    bool built = false;
    uint64_t builtAt = 0;
    bool seen = false;
    uint64_t seenAt = 0;
};

const PickIndex* CurrentPickIndex() {
    KeptPickIndex& kept = ContextObject<KeptPickIndex>();
    const uint64_t now = GridChangeCount();
    if (kept.built && kept.builtAt == now) {
        return &kept.index;
    }
    if (!kept.seen || kept.seenAt != now) {
        kept.seen = true;
        kept.seenAt = now;
        return nullptr;
    }
    kept.index.Clear();
    for (const CellOffset& cell : VisibleCellOrder()) {
        for (WorldObject* object = GridCellHead(cell.cx, cell.cy); object != nullptr;
             object = object->cellNext) {
            kept.index.Add(object, object->bounds);
        }
    }
    kept.index.Finish();
    kept.built = true;
    kept.builtAt = now;
    return &kept.index;
}

// The same objects in the same order from the index when there is one, else from the cell lists.
template <typename Visit> void VisitFrontToBack(const PickIndex* index, int32_t x, int32_t y, Visit&& visit) {
    if (index != nullptr) {
        index->VisitFrontToBack(x, y, visit);
    } else {
        WalkCellsFrontToBack(x, y, visit);
    }
}

WorldObject* PickObject(const PickIndex* index, int32_t x, int32_t y, bool excludeLand) {
    const Point topLeft = ViewTopLeft();
    const int32_t worldX = x + topLeft.x;
    const int32_t worldY = y + topLeft.y;
    const PickOptions options{excludeLand, !CallHook(&HouseDesignerRequests::isDesignerActive) &&
                                               TheOptionValues().useCircleTrans};
    WorldObject* found = nullptr;
    VisitFrontToBack(index, worldX, worldY, [&](WorldObject& object) {
        if (Hits(object, worldX, worldY, options)) {
            found = &object;
        }
        return found != nullptr;
    });
    return found;
}

WorldObject* PickLandTile(const PickIndex* index, int32_t x, int32_t y) {
    const Point topLeft = ViewTopLeft();
    const int32_t worldX = x + topLeft.x;
    const int32_t worldY = y + topLeft.y;
    WorldObject* nearest = nullptr;
    int32_t nearestDistance = 9999;
    VisitFrontToBack(index, worldX, worldY, [&](WorldObject& object) {
        if (object.IsLand()) {
            const Rect& r = object.bounds;
            const int32_t distance =
                std::abs(worldX - (r.left + r.right) / 2) + std::abs(worldY - (r.top + r.bottom) / 2);
            if (distance < nearestDistance) {
                nearestDistance = distance;
                nearest = &object;
            }
        }
        return false;
    });
    return nearest;
}

// A client point inside the world view, as a view point.
bool ToViewPoint(int32_t& x, int32_t& y) {
    x -= TheDisplayGeometry().GameAreaOffset.x;
    y -= TheDisplayGeometry().GameAreaOffset.y;
    return x >= 0 && y >= 0 && x < GetViewWidth() && y < GetViewHeight();
}

} // namespace

WorldObject* PickObjectAtViewPoint(int32_t x, int32_t y, bool excludeLand) {
    return PickObject(CurrentPickIndex(), x, y, excludeLand);
}

WorldObject* PickLandTileAt(int32_t x, int32_t y) {
    return PickLandTile(CurrentPickIndex(), x, y);
}

WorldObject* PickObjectByCellWalk(int32_t x, int32_t y, bool excludeLand) {
    return PickObject(nullptr, x, y, excludeLand);
}

WorldObject* PickLandTileByCellWalk(int32_t x, int32_t y) {
    return PickLandTile(nullptr, x, y);
}

WorldObject* GetTopObjectInCell(int32_t x, int32_t y) {
    WorldObject* last = GridHeadOfMapCell(x, y);
    while (last != nullptr && last->cellNext != nullptr) {
        last = last->cellNext;
    }
    if (last == nullptr || last->cellPrevious == nullptr) {
        return last;
    }
    WorldObject* below = last->cellPrevious;
    const bool roofOverSurface = below->IsStaticObject() && (below->GetTileFlags() & RoofFlag) != 0 &&
                                 static_cast<const StaticObject*>(below)->IsMultiComponent() &&
                                 (last->GetTileFlags() & SurfaceFlag) != 0;
    return roofOverSurface ? below : last;
}

uint32_t ServerObjectSerialAtScreenPoint(int32_t x, int32_t y) {
    if (!ToViewPoint(x, y)) {
        return 0;
    }
    const WorldObject* object = PickObjectAtViewPoint(x, y, true);
    if (object == nullptr || !object->IsStaticObject() || !object->IsTransient()) {
        return 0;
    }
    return static_cast<const DynamicObject*>(object)->Serial();
}

uint32_t PopupHelpCandidateAtScreenPoint(int32_t x, int32_t y) {
    return ServerObjectSerialAtScreenPoint(x, y);
}

bool WorldObjectExists(uint32_t serial) {
    return serial != 0 && FindObjectBySerial(serial) != nullptr;
}

bool LandTileAtScreenPoint(int32_t x, int32_t y, int32_t& mapX, int32_t& mapY) {
    if (!ToViewPoint(x, y)) {
        return false;
    }
    const WorldObject* tile = PickLandTileAt(x, y);
    if (tile == nullptr) {
        return false;
    }
    mapX = tile->x;
    mapY = tile->y;
    return true;
}
