/*
 * Decides which objects of the cell grid are left out of the picture so that the player stays in
 * view. RecomputeRoofClipHeight looks for cover above the player and leaves the resulting height
 * in the shared RoofClipState; IsWorldObjectHidden then sends an object to the rules for land,
 * mobiles or statics, which read that state and the terrain cut. Foliage is the exception to plain
 * reading: its answer is worked out and stored on the object while the recomputation has
 * foliageRecheck on, and reused afterwards. The clip therefore has to be recomputed before the
 * answers fit a new player position.
 */
#include "view/hiding_rules.h"

#include "core/call_hook.h"
#include "core/hook_tables.h"
#include "resources/tile_data.h"
#include "view/house_customising.h"
#include "view/world_view_frame.h"
#include "view/world_view_services.h"
#include "world/house_designer_requests.h"
#include "world/land_tiles.h"
#include "world/mobile.h"
#include "world/object_view_requests.h"
#include "world/player_mobile.h"
#include "world/static_object.h"
#include "world/terrain_window.h"
#include "world/world_grid.h"
#include "world/world_model.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace {

constexpr uint32_t BackgroundFlag = 0x4;
constexpr uint32_t WallFlag = 0x10;
constexpr uint32_t SurfaceFlag = 0x200;
constexpr uint32_t NeverShownFlag = 0x10000;
constexpr uint32_t FoliageFlag = 0x20000;
constexpr uint32_t RoofFlag = 0x10000000;

struct GraphicRange {
    int32_t first;
    int32_t last;
};

// Both ends are inclusive and no two ranges overlap. DecideFoliage takes graphics of one range for
// pieces of one canopy, and their difference for the distance between the pieces.
constexpr std::array<GraphicRange, 9> FoliageRanges{{{3397, 3404},
                                                     {3405, 3411},
                                                     {3420, 3426},
                                                     {3427, 3433},
                                                     {3443, 3449},
                                                     {3450, 3455},
                                                     {3463, 3467},
                                                     {3468, 3472},
                                                     {4798, 4807}}};

struct FloodVisitMarks {
    std::array<uint8_t, GridSize * GridSize> visits{};
};

std::array<uint8_t, GridSize * GridSize>& FloodVisits() {
    return ContextObject<FloodVisitMarks>().visits;
}

// Masking wraps coordinates round the grid, so x = -1 lands in column GridSize - 1. This needs
// GridSize to be a power of two.
size_t GridIndex(int32_t x, int32_t y) {
    return static_cast<size_t>((y & (GridSize - 1)) * GridSize + (x & (GridSize - 1)));
}

// The objects filed in the grid cell of map cell (x, y) that stand on that cell.
template <typename Visit> void ForObjectsAt(int32_t x, int32_t y, Visit&& visit) {
    for (WorldObject* object = GridHeadOfMapCell(x, y); object != nullptr; object = object->cellNext) {
        // Distant map cells can share a grid cell, hence the comparison of the full position. A
        // visitor returns true to stop the walk, and must leave the object linked, since cellNext
        // is read after it.
        if (object->x == x && object->y == y && visit(*object)) {
            return;
        }
    }
}

const TerrainCutState& TheTerrainCut() {
    return TheWorldViewFrame().terrainCut;
}

bool Overlaps(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Whether a land tile filed ahead of the object in its cell reaches the cut (or passes it).
bool LandAheadReaches(const WorldObject& object, bool orAbove) {
    for (const WorldObject* other = GridHeadOfMapCell(object.gridX, object.gridY);
         other != nullptr && other != &object; other = other->cellNext) {
        // Statics ask with orAbove, mobiles without: at a cut of 10, land at z 10 hides a static
        // behind it but not a mobile.
        if (other->IsLand() &&
            (orAbove ? other->z >= TheTerrainCut().height : other->z > TheTerrainCut().height)) {
            return true;
        }
    }
    return false;
}

bool IsLandHidden(const WorldObject& tile) {
    if (!TheTerrainCut().on) {
        return false;
    }
    if (!tile.IsStretchedLand()) {
        return tile.z > TheTerrainCut().height;
    }
    const auto& stretched = static_cast<const StretchedLandTile&>(tile);
    const auto top = [&stretched](size_t triangle) {
        return stretched.cornerHeights[stretched.highestCorner[triangle] & 3];
    };
    // Both triangles must peak above the cut. With the cut at 10, peaks of 12 and 11 hide the
    // tile, while 12 and 9 keep it, as one half still lies below.
    return top(0) > TheTerrainCut().height && top(1) > TheTerrainCut().height;
}

// Fresh foliage decision: the canopy stands in front of the player and over its picture.
bool DecideFoliage(const StaticObject& object, const PlayerMobile& player) {
    const int32_t range = FoliageRangeOf(object.graphic);
    const int32_t depth = object.x + object.y;
    const int32_t playerDepth = player.x + player.y;
    if (range < 0) {
        // Graphics outside the ranges are judged alone, by their own picture. On the player's own
        // diagonal nothing counts as in front.
        return Overlaps(object.bounds, player.bounds) && playerDepth < depth;
    }
    for (StaticObject* piece = TheWorldModel().foliage.Front(); piece != nullptr;
         piece = FoliageList::Next(*piece)) {
        if (!piece->inCell || FoliageRangeOf(piece->graphic) != range || piece->x + piece->y != depth ||
            depth <= playerDepth || !Overlaps(piece->bounds, player.bounds)) {
            continue;
        }
        // One piece over the player hides its whole canopy, so the test accepts any piece that
        // fits this one: graphics 3398 and 3400 belong together only when WrapDistance puts them 2
        // apart on the same diagonal.
        if (WrapDistance(object.x, object.y, piece->x, piece->y) ==
            std::abs(object.graphic - piece->graphic)) {
            return true;
        }
    }
    return false;
}

bool IsStaticHidden(const StaticObject& object) {
    const PlayerMobile* player = ThePlayer();
    // Without a player there is nothing to measure against, and the foliage decision below
    // dereferences it.
    if (player == nullptr || CallHook(&HouseCustomising::hidesObject, object)) {
        return true;
    }
    if (TheTerrainCut().on && (object.z >= TheTerrainCut().height || LandAheadReaches(object, true))) {
        return true;
    }
    const int32_t clip = TheRoofClip().clip;
    if (object.z >= clip) {
        return true;
    }
    const uint32_t flags = object.GetTileFlags();
    const bool roof = (flags & RoofFlag) != 0;
    // Roof pieces give way a little below the clip. With a clip of 40 an ordinary piece goes from
    // z 37 up, a raised one from 34.
    const int32_t lowered = clip - (IsRaisedRoofGraphic(object.graphic) ? 6 : 3);
    if (CallHook(&HouseDesignerRequests::isDesignerActive)) {
        if (roof && object.z >= lowered) {
            return true;
        }
    } else if (roof && (flags & WallFlag) == 0) {
        // A multi's roof is compared by height, whereas any other roof goes as soon as a clip
        // exists at all.
        if (object.IsMultiComponent() ? object.z >= lowered : clip != NoRoofClip) {
            return true;
        }
    }
    if ((flags & NeverShownFlag) != 0) {
        return true;
    }
    if ((flags & FoliageFlag) == 0) {
        return false;
    }
    if (!TheRoofClip().foliageRecheck) {
        return object.coversPlayer != 0;
    }
    const bool hidden = DecideFoliage(object, *player);
    // Stored for the calls made while foliageRecheck is off, which return it without walking the
    // foliage list.
    const_cast<StaticObject&>(object).coversPlayer = hidden ? 1 : 0;
    return hidden;
}

// Cover starts 20 above the mobile: at z 0 a floor at 20 counts, one at 19 does not. Hidden cover
// does not count, so removing a roof reveals those beneath it.
bool IsCoveredBy(const WorldObject& other, int32_t mobileZ) {
    return !other.IsLand() && !other.IsMobile() && !other.IsDrawSlice() && other.z >= mobileZ + 20 &&
           (other.GetTileFlags() & (RoofFlag | SurfaceFlag)) != 0 && !other.IsHidden();
}

bool IsMobileHidden(const Mobile& mobile) {
    if (mobile.z >= TheRoofClip().clip) {
        return true;
    }
    if (TheTerrainCut().on && LandAheadReaches(mobile, false)) {
        return true;
    }
    // The mobile is hidden only if all five cells have cover; the first open one settles that it
    // shows.
    static constexpr std::array<std::array<int32_t, 2>, 5> Cells{{{0, 0}, {1, 1}, {1, 0}, {0, 1}, {2, 2}}};
    for (const auto& [dx, dy] : Cells) {
        bool covered = false;
        ForObjectsAt(mobile.x + dx, mobile.y + dy, [&](const WorldObject& other) {
            covered = IsCoveredBy(other, mobile.z);
            return covered;
        });
        if (!covered) {
            return false;
        }
    }
    return true;
}

} // namespace

RoofClipState& TheRoofClip() {
    return ContextObject<RoofClipState>();
}

void InitWorldViewState() {
    TheWorldViewFrame().terrainCut = {};
}

// Marks outlast a fill, so they must be cleared before a new one, or it would stop at cells
// visited earlier.
void ClearRoofFloodVisits() {
    FloodVisits().fill(0);
}

// Returns the lowest z among the connected roof pieces, or the given `lowest` if none is lower.
// Each neighbour is compared with the piece it was reached from, not with the start, so a slope of
// 20, 26, 32 is followed to its end.
int32_t RoofFloodFill(int32_t lowest, int32_t x, int32_t y, int32_t referenceZ) {
    // An explicit stack in place of recursion: a roof can span the whole grid.
    struct Frame {
        int32_t x;
        int32_t y;
        int32_t z;
        int32_t next;
    };
    static constexpr std::array<std::array<int32_t, 2>, 4> Neighbours{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};
    std::array<uint8_t, GridSize* GridSize>& visits = FloodVisits();
    std::vector<Frame> stack;
    const auto enter = [&](int32_t cx, int32_t cy, int32_t reference) {
        uint8_t& visited = visits[GridIndex(cx, cy)];
        if (visited != 0) {
            return;
        }
        // Marked even if no roof is found, which bounds the fill to one visit per grid cell.
        visited = 1;
        const WorldObject* found = nullptr;
        ForObjectsAt(cx, cy, [&](const WorldObject& object) {
            if (object.IsStaticObject() && !object.IsMobile() && (object.GetTileFlags() & RoofFlag) != 0 &&
                std::abs(reference - object.z) <= 6) {
                found = &object;
            }
            return found != nullptr;
        });
        if (found != nullptr) {
            lowest = std::min(lowest, int32_t{found->z});
            stack.push_back({cx, cy, found->z, 0});
        }
    };
    enter(x, y, referenceZ);
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next == 4) {
            stack.pop_back();
            continue;
        }
        // The neighbour count moves on before enter, whose push_back may reallocate the stack and
        // leave `frame` dangling.
        const auto& [dx, dy] = Neighbours[static_cast<size_t>(frame.next++)];
        const Frame from = frame;
        enter(from.x + dx, from.y + dy, from.z);
    }
    return lowest;
}

void RecomputeRoofClipHeight() {
    RoofClipState& state = TheRoofClip();
    const int32_t previousClip = state.clip;
    const int32_t previousRaw = state.raw;
    state.clip = NoRoofClip;
    state.raw = NoRoofClip;
    const PlayerMobile* player = ThePlayer();
    if (player == nullptr || !player->inCell) {
        return;
    }
    const int32_t pz = player->z;
    ForObjectsAt(player->x, player->y, [&](const WorldObject& object) {
        if (object.IsLand() || object.IsMobile() || object.z <= pz + 14 || object.z >= state.clip) {
            return false;
        }
        const uint32_t flags = object.GetTileFlags();
        const bool roof = (flags & RoofFlag) != 0;
        // Finds the lowest cover in the player's own cell: floors at 20 and 40 give 20. Pure roofs
        // are left to the next walk.
        if ((flags & (FoliageFlag | BackgroundFlag)) == 0 && (!roof || (flags & SurfaceFlag) != 0)) {
            state.clip = object.z;
        }
        return false;
    });
    state.raw = state.clip;
    ForObjectsAt(player->x + 1, player->y + 1, [&](const WorldObject& object) {
        if (object.IsLand() || object.IsMobile() || object.z <= pz + 14 || object.z >= state.clip) {
            return false;
        }
        const uint32_t flags = object.GetTileFlags();
        if ((flags & RoofFlag) != 0 && (flags & (BackgroundFlag | SurfaceFlag)) == 0) {
            state.clip = object.z;
            ClearRoofFloodVisits();
            // The clip takes this piece's height, raw the lowest of the whole roof: a piece at 30
            // joined to eaves at 24 gives 30 and 24.
            state.raw = RoofFloodFill(object.z, object.x, object.y, object.z);
        }
        return false;
    });
    state.foliageRecheck = true;
    for (StaticObject* foliage = TheWorldModel().foliage.Front(); foliage != nullptr;
         foliage = FoliageList::Next(*foliage)) {
        if (foliage->inCell && (foliage->coversPlayer != 0) != foliage->IsHidden()) {
            CallHook(&ObjectViewRequests::invalidateWorldObject, foliage);
        }
    }
    state.foliageRecheck = false;
    // The clip never falls below 16 above the player, however low the roof's edge: at z 0, a raw
    // height of 12 still gives 16.
    state.clip = std::max(state.raw, pz + 16);
    if (state.clip != previousClip || state.raw != previousRaw) {
        RequestWorldViewFullRedraw();
    }
}

int32_t FoliageRangeOf(int32_t graphic) {
    for (size_t i = 0; i < FoliageRanges.size(); ++i) {
        if (graphic >= FoliageRanges[i].first && graphic <= FoliageRanges[i].last) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

bool IsRaisedRoofGraphic(int32_t graphic) {
    static constexpr std::array<int32_t, 9> Raised{1436, 1454, 1466, 1481, 1527, 9953, 9983, 10425, 10447};
    return std::find(Raised.begin(), Raised.end(), graphic) != Raised.end();
}

bool IsWorldObjectHidden(const WorldObject* object) {
    if (object == nullptr || !object->inCell) {
        return true;
    }
    if (object->IsLand()) {
        return IsLandHidden(*object);
    }
    // Must precede the mobile test, so that neither cover nor clip hides the player.
    if (object->IsPlayer()) {
        return false;
    }
    if (object->IsMobile()) {
        return IsMobileHidden(static_cast<const Mobile&>(*object));
    }
    if (object->IsStaticObject()) {
        return IsStaticHidden(static_cast<const StaticObject&>(*object));
    }
    return false;
}
