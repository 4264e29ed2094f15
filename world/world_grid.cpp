/*
 * Files world objects into a wrapping array of doubly linked cell lists, ordered back to front for
 * drawing. AddObjectToGrid picks an object's depth key and cell, links it in, updates its bounds
 * and repaints it, and gives tall bodies extra slices in later cells; RemoveObjectFromGrid undoes
 * this. FollowPlayerWithGrid moves the window and purges the cells it leaves, since those same
 * lists then serve new map cells. An object's gridX and gridY must stay as filing set them until
 * it is unlinked, because they lead back to its list. Purging and refiling hold weak handles, as a
 * release or refiling can end other objects.
 */
#include "world/world_grid.h"

#include "core/call_hook.h"
#include "core/hook_tables.h"
#include "core/live_objects.h"
#include "core/report.h"
#include "display/view_redraws.h"
#include "resources/mob_types.h"
#include "world/grid_changes.h"
#include "world/land_tiles.h"
#include "world/mobile.h"
#include "world/mount_bodies.h"
#include "world/object_view_requests.h"
#include "world/static_object.h"
#include "world/terrain_services.h"
#include "world/world_model.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Beyond this many bands a slice would wrap round the grid window onto its owner's own cells.
constexpr int32_t MaxSlices = GridSize - 1;
// Successive bands of 44 rows go with successive steps of one cell in both x and y.
constexpr int32_t BandHeight = 44;
constexpr uint32_t BackgroundFlag = 0x1;

// The masks wrap any map position into the array, negative ones included, which needs GridSize to
// be a power of two. Cell (70, -1) becomes column 6 of row 63, index 63 * 64 + 6 = 4038. Map cells
// 64 apart therefore share a list.
size_t CellIndex(int32_t x, int32_t y) {
    return static_cast<size_t>((y & (GridSize - 1)) * GridSize + (x & (GridSize - 1)));
}

bool IsCorpse(const WorldObject& object) {
    return object.IsStaticObject() && static_cast<const StaticObject&>(object).IsCorpse();
}

// What the filing rules ask of an object, asked once per filing since each question is a virtual
// call. A land tile is nothing else.
struct FilingKind {
    bool land = false;
    bool stretchedLand = false;
    bool slice = false;
    bool mobile = false;
    bool staticObject = false;
    bool corpse = false;
    bool container = false;

    // Mobiles, the player and corpses compute their bounds before their cell is chosen and sort by
    // the simpler rule.
    bool FiledLikeMobile() const { return mobile || corpse; }
};

FilingKind FilingKindOf(const WorldObject& object) {
    FilingKind kind;
    kind.land = object.IsLand();
    if (kind.land) {
        kind.stretchedLand = object.IsStretchedLand();
        return kind;
    }
    kind.slice = object.IsDrawSlice();
    kind.mobile = object.IsMobile();
    kind.staticObject = object.IsStaticObject();
    kind.corpse = kind.staticObject && static_cast<const StaticObject&>(object).IsCorpse();
    kind.container = object.IsContainer();
    return kind;
}

bool IsPlayerStepping() {
    const WalkQueue& walk = TheWorldModel().walk;
    return walk.walkOffsetX != 0 || walk.walkOffsetY != 0;
}

// For anything but land.
int32_t DepthKeyOf(const WorldObject& object, const FilingKind& kind) {
    // The first matching rule wins. A corpse is a static object too, so it has to be tested before
    // the static rule below.
    if (kind.corpse) {
        return object.z + 1;
    }
    if (kind.mobile) {
        return object.z + (static_cast<const Mobile&>(object).GetHeight() > 0 ? 1 : 0);
    }
    if (kind.staticObject) {
        const auto& item = static_cast<const StaticObject&>(object);
        // Background items sink by one and items with height rise by one. At z 5 a flat background
        // item gets key 4, a background item with height 5, and another item with height 6.
        int32_t key = object.z;
        if ((item.GetTileFlags() & BackgroundFlag) != 0) {
            --key;
        }
        if (item.GetHeight() > 0) {
            ++key;
        }
        return key;
    }
    return object.z;
}

// The cell an object is filed in: shifted right for wide container pictures, and for a mobile in
// mid-step the cell of its step that is drawn later.
void FilingCell(const WorldObject& object, const FilingKind& kind, int32_t& cellX, int32_t& cellY) {
    cellX = object.x;
    cellY = object.y;
    // A slice already carries its cell from its constructor, so no position rule applies to it.
    if (kind.slice) {
        cellX = object.gridX;
        cellY = object.gridY;
        return;
    }
    // The shift runs along a diagonal: a container at (100, 200) with a shift of 1 is filed in
    // (101, 199).
    if (kind.container) {
        cellX += object.cellShift;
        cellY -= object.cellShift;
    }
    if (!kind.mobile) {
        return;
    }
    const auto& mobile = static_cast<const Mobile&>(object);
    // The low three bits hold the eight directions; higher bits must not reach the comparisons
    // below.
    const int32_t direction = mobile.direction & 7;
    // The player's rule mirrors the one for other mobiles. Direction 3 moves a stepping player by
    // one in both x and y and leaves another mobile in its cell; direction 7 does the opposite.
    // Without a step under way, neither is moved.
    if (object.IsPlayer()) {
        if (!IsPlayerStepping()) {
            return;
        }
        if (direction == 1 || direction == 2 || direction == 3) {
            ++cellX;
        }
        if (direction == 3 || direction == 4 || direction == 5) {
            ++cellY;
        }
        return;
    }
    if (mobile.stepFramesLeft <= 0) {
        return;
    }
    if (direction == 0 || direction == 1 || direction == 7) {
        ++cellY;
    }
    if (direction == 5 || direction == 6 || direction == 7) {
        ++cellX;
    }
}

// A null follow puts the object at the front. The head is a reference to the array entry itself,
// so a new front object is recorded in the grid. The successor is read from follow or head before
// either is overwritten; otherwise the rest of the list would be lost.
void LinkAfter(WorldObject* object, WorldObject* follow, WorldObject*& head) {
    NoteGridChange();
    object->cellPrevious = follow;
    object->cellNext = follow != nullptr ? follow->cellNext : head;
    if (object->cellNext != nullptr) {
        object->cellNext->cellPrevious = object;
    }
    if (follow != nullptr) {
        follow->cellNext = object;
    } else {
        head = object;
    }
}

void LinkIntoCell(WorldObject* object, const FilingKind& kind, WorldObject*& head) {
    WorldObject* follow = nullptr;
    // A slice goes directly in front of the cell's first land tile and takes over its key, so the
    // land and what follows it are drawn over the slice. If the land is the head, its previous
    // link is null and the slice becomes the new head. In a cell without land the slice goes last
    // and keeps the key it came with.
    if (kind.slice) {
        WorldObject* last = nullptr;
        for (WorldObject* other = head; other != nullptr; other = other->cellNext) {
            if (other->IsLand()) {
                object->depthKey = other->depthKey;
                LinkAfter(object, other->cellPrevious, head);
                return;
            }
            last = other;
        }
        LinkAfter(object, last, head);
        return;
    }
    const int32_t key = object->depthKey;
    if (kind.FiledLikeMobile()) {
        // Equal keys are passed, so a mobile or corpse is drawn after them: key 5 in a list of 0,
        // 5, 5, 7 lands just before the 7.
        for (WorldObject* other = head; other != nullptr && other->depthKey <= key; other = other->cellNext) {
            follow = other;
        }
        LinkAfter(object, follow, head);
        return;
    }
    const bool passesEqualKeys = kind.staticObject &&
                                 static_cast<const StaticObject*>(object)->IsMultiComponent() &&
                                 static_cast<const StaticObject*>(object)->GetHeight() > 1;
    for (WorldObject* other = head; other != nullptr; other = other->cellNext) {
        // Equal keys are skipped without moving follow, so a multi component taller than 1 ends up
        // before them. With key 5 in a list of 3, 5, 5, 7 it lands right after the 3, while other
        // statics land after the second 5.
        if (other->depthKey == key && passesEqualKeys) {
            continue;
        }
        if (other->depthKey > key) {
            break;
        }
        follow = other;
    }
    LinkAfter(object, follow, head);
}

// Land sorts one below its surface, before any other object of that key, in the cell of its
// position, and gets no slices.
void FileLand(WorldObject* object, bool stretched) {
    const int32_t key = (stretched ? object->GetSurfaceZ() : object->z) - 1;
    object->depthKey = key;
    object->gridX = object->x;
    object->gridY = object->y;
    WorldObject*& head = TheWorldGrid().heads[CellIndex(object->x, object->y)];
    WorldObject* follow = nullptr;
    for (WorldObject* other = head; other != nullptr; other = other->cellNext) {
        // Land stops at the first non-land object of its own key but goes after land of that key.
        // Flat land at z 10 has key 9 and so stays behind a flat background item at z 10, whose
        // key is also 9.
        if (other->depthKey > key || (other->depthKey == key && !other->IsLand())) {
            break;
        }
        follow = other;
    }
    LinkAfter(object, follow, head);
    object->inCell = true;
    object->ComputeBounds();
    if (!object->IsHidden()) {
        CallHook(&ObjectViewRequests::invalidateWorldObject, object);
    }
}

// Takes the object out of its list but leaves inCell set, so the caller must clear it. The cell
// comes from gridX and gridY, not from x and y, which may have changed since filing.
void Unlink(WorldObject* object) {
    NoteGridChange();
    if (object->IsLand()) {
        NoteLandLeftGrid();
    }
    WorldGridState& grid = TheWorldGrid();
    WorldObject*& head = grid.heads[CellIndex(object->gridX, object->gridY)];
    if (head == object) {
        head = object->cellNext;
    } else if (object->cellPrevious == nullptr) {
        // An object with no predecessor that is not the head of its expected cell may head another
        // list. All 4096 heads are searched for it, so that no head keeps pointing at an object
        // that has left.
        for (WorldObject*& other : grid.heads) {
            if (other == object) {
                other = object->cellNext;
                break;
            }
        }
    }
    if (object->cellPrevious != nullptr) {
        object->cellPrevious->cellNext = object->cellNext;
    }
    if (object->cellNext != nullptr) {
        object->cellNext->cellPrevious = object->cellPrevious;
    }
    object->cellPrevious = nullptr;
    object->cellNext = nullptr;
}

void ReleaseSlices(WorldObject* owner) {
    // The loop ends because the slice's destructor moves firstSlice on to the next slice.
    while (owner->firstSlice != nullptr) {
        delete owner->firstSlice;
    }
}

// The body of the mount a mobile rides, or -1.
int32_t MountBodyOf(const Mobile& mobile) {
    const DynamicObject* mount = mobile.layers[Layer::Mount];
    return mount != nullptr ? MountItemToBody(mount->graphic) : -1;
}

bool NeedsSlices(const WorldObject& object) {
    if (IsCorpse(object)) {
        return true;
    }
    if (!object.IsMobile()) {
        return false;
    }
    const auto& mobile = static_cast<const Mobile&>(object);
    if (MobTypes::IsCreatureBody(mobile.Body())) {
        return true;
    }
    const int32_t mountBody = MountBodyOf(mobile);
    // A mobile without a creature body still needs slices when its mount has one. The test for -1
    // keeps riderless and unmounted cases away from the body lookup.
    return mountBody >= 0 && MobTypes::IsCreatureBody(mountBody);
}

void AddSlice(WorldObject* owner, int32_t cellX, int32_t cellY, int32_t top, int32_t bottom) {
    auto* slice = new DrawSlice(owner, cellX, cellY, top, bottom);
    // The slice joins its owner's chain before it is filed. The chain is what ReleaseSlices
    // follows to delete it, so a slice left out of it would stay in its cell after the owner had
    // gone.
    slice->nextSlice = static_cast<DrawSlice*>(owner->firstSlice);
    owner->firstSlice = slice;
    AddObjectToGrid(slice);
    slice->inCell = true;
}

// Needs the owner filed and its bounds computed, as it reads the cell and the bottom edge from
// there. Cuts the picture below the reference row into bands: with top 100 and bottom 230 they are
// 100 to 144 in the cell one step on, 144 to 188 two steps on and 188 to 230 three steps on. A
// picture that ends at or above the reference row gets no bands from the loop.
void CreateSlices(WorldObject* owner) {
    if (!NeedsSlices(*owner)) {
        return;
    }
    const int32_t top = owner->referenceRow;
    const int32_t bottom = owner->bounds.bottom;
    const int32_t cellX = owner->gridX;
    const int32_t cellY = owner->gridY;
    if (owner->IsMobile()) {
        const DynamicObject* mount = static_cast<const Mobile*>(owner)->layers[Layer::Mount];
        if (mount != nullptr) {
            const uint16_t graphic = mount->graphic;
            // These mounts get one more slice in the first diagonal cell, reaching 22 rows above
            // the reference row. With top 100 it spans 78 to 122, or less if the picture ends
            // sooner.
            if ((graphic == 0x3E94 || graphic == 0x3E98 || graphic == 0x3EBD || graphic == 0x3EBE) &&
                MobTypes::IsCreatureBody(MountItemToBody(graphic))) {
                AddSlice(owner, cellX + 1, cellY + 1, top - 22, std::min(top + 22, bottom));
            }
        }
    }
    for (int32_t e = 1; e <= MaxSlices && top + BandHeight * (e - 1) < bottom; ++e) {
        AddSlice(owner, cellX + e, cellY + e, top + BandHeight * (e - 1),
                 std::min(top + BandHeight * e, bottom));
    }
}

// The handles a purge works on, kept by a walk over many cells so that their room is reused from
// cell to cell (a purge can start another through a release, which then has its own).
struct PurgeLists {
    std::vector<Weak<WorldObject>> purged;
    std::vector<Weak<WorldObject>> left;
};

// Objects of a cell that leave it when it is purged: land and server objects. Most cells of the
// window are empty, so callers come here only for a cell that holds something. Land goes back to
// its pool on the spot: its release touches nothing else, so no other release can end it first.
void PurgeCellObjects(WorldObject* head, PurgeLists& lists) {
    std::vector<Weak<WorldObject>>& purged = lists.purged;
    std::vector<Weak<WorldObject>>& left = lists.left;
    purged.clear();
    left.clear();
    WorldObject* next = nullptr;
    for (WorldObject* object = head; object != nullptr; object = next) {
        // The successor is read first, because unlinking clears the object's links and land is
        // released within this pass.
        next = object->cellNext;
        if (object->IsLand()) {
            Unlink(object);
            object->inCell = false;
            object->Release();
        } else if (object->IsTransient()) {
            purged.emplace_back(object);
        }
    }
    for (const Weak<WorldObject>& handle : purged) {
        WorldObject* object = handle.Get();
        // The handle is empty if the object has ended since it was collected, and inCell is false
        // if it has already left its cell.
        if (object == nullptr || !object->inCell) {
            continue;
        }
        Unlink(object);
        object->inCell = false;
        // Slices stand in other cells and point back at their owner, so they must go when the
        // owner leaves the grid.
        if (object->firstSlice != nullptr && !object->IsDrawSlice()) {
            ReleaseSlices(object);
        }
        left.push_back(handle);
    }
    // Releases wait until the collected objects are unlinked, so code run by a release does not
    // meet half-purged neighbours in this cell. An object that such code has filed again is in a
    // cell once more and is left alone.
    for (const Weak<WorldObject>& handle : left) {
        WorldObject* object = handle.Get();
        if (object == nullptr || object->inCell) {
            continue;
        }
        // The player is filed again at its current position instead of being released. Other
        // objects that do not go with their cell stay alive but unfiled.
        if (object->IsPlayer()) {
            CallHook(&ViewRedraws::requestFullRedraw);
            object->AddToGrid();
        } else if (object->ReleasedWithCell()) {
            object->Release();
        }
    }
}

} // namespace

void WorldGridState::Reset() {
    // The purge must come before the wipe, which drops the list heads and with them the way to
    // reach the filed objects.
    PurgeWholeGrid();
    *this = WorldGridState{};
    NoteGridChange();
}

WorldGridState& TheWorldGrid() {
    // The model is asked for first, so that a fresh process state purges the grid while the objects
    // filed in it still stand.
    static WorldGridState& grid = (TheWorldModel(), ContextObject<WorldGridState>());
    return grid;
}

WorldObject* GridCellHead(int32_t cx, int32_t cy) {
    const WorldGridState& grid = TheWorldGrid();
    // The offsets count from the window's corner and wrap at the array's edge: with cornerColumn
    // 60, an offset of 10 reads column 70 & 63 = 6.
    return grid.heads[static_cast<size_t>(((grid.cornerRow + cy) & (GridSize - 1)) * GridSize +
                                          ((grid.cornerColumn + cx) & (GridSize - 1)))];
}

WorldObject* GridHeadOfMapCell(int32_t x, int32_t y) {
    return TheWorldGrid().heads[CellIndex(x, y)];
}

DrawSlice::DrawSlice(WorldObject* owner, int32_t cellX, int32_t cellY, int32_t top, int32_t bottom)
    : bandTop(top), bandBottom(bottom), owner_(owner) {
    if (owner == nullptr) {
        ReportFatal("%s", "");
    }
    // FilingCell reads a slice's cell from gridX and gridY, so they must be set before the slice
    // is filed. They also keep the full width that x and y lose in the cast to 16 bits.
    gridX = cellX;
    gridY = cellY;
    x = static_cast<int16_t>(cellX);
    y = static_cast<int16_t>(cellY);
    z = owner->z;
    // The slice copies its owner's left and right edges once, with the band as its height. An
    // owner whose picture or place changes needs new slices, which refiling it provides.
    bounds = {owner->bounds.left, top, owner->bounds.right, bottom};
    depthKey = owner->depthKey;
}

// The owner must still exist here: unfiling asks it whether the slice is hidden, and the slice
// then takes itself out of the owner's chain. The chain is singly linked, so a slice that is not
// first has to search for its predecessor.
DrawSlice::~DrawSlice() {
    if (inCell) {
        RemoveObjectFromGrid(this);
        inCell = false;
    }
    WorldObject* slice = owner_->firstSlice;
    if (slice == this) {
        owner_->firstSlice = nextSlice;
        return;
    }
    while (slice != nullptr) {
        auto* current = static_cast<DrawSlice*>(slice);
        if (current->nextSlice == this) {
            current->nextSlice = nextSlice;
            return;
        }
        slice = current->nextSlice;
    }
}

bool DrawSlice::IsHidden() const {
    return owner_->IsHidden();
}

void AddObjectToGrid(WorldObject* object) {
    // Refiling starts by removing the object, which repaints its old rectangle and deletes its old
    // slices. This has to happen before gridX, gridY and the bounds are overwritten, as they still
    // describe the old place.
    if (object->inCell) {
        RemoveObjectFromGrid(object);
        object->inCell = false;
    }
    const FilingKind kind = FilingKindOf(*object);
    if (kind.land) {
        FileLand(object, kind.stretchedLand);
        return;
    }
    object->depthKey = DepthKeyOf(*object, kind);
    const bool filedLikeMobile = kind.FiledLikeMobile();
    if (filedLikeMobile) {
        object->ComputeBounds();
    }
    int32_t cellX = 0;
    int32_t cellY = 0;
    FilingCell(*object, kind, cellX, cellY);
    object->gridX = cellX;
    object->gridY = cellY;
    LinkIntoCell(object, kind, TheWorldGrid().heads[CellIndex(cellX, cellY)]);
    object->inCell = true;
    // Slices are left out because their bounds are the band set by the constructor, which
    // computing them afresh could replace.
    if (!filedLikeMobile && !kind.slice) {
        object->ComputeBounds();
    }
    if (!object->IsHidden()) {
        CallHook(&ObjectViewRequests::invalidateWorldObject, object);
    }
    if (filedLikeMobile) {
        // Comes last because the slices are placed relative to the owner's new cell and cut from
        // its new bounds.
        CreateSlices(object);
        if (kind.mobile) {
            static_cast<Mobile*>(object)->PlayFootsteps();
        }
    }
}

void RemoveObjectFromGrid(WorldObject* object) {
    // Slices are released even when the object is in no cell. Calling this for an unfiled object
    // is otherwise without effect.
    ReleaseSlices(object);
    if (!object->inCell) {
        return;
    }
    if (!object->IsHidden()) {
        CallHook(&ObjectViewRequests::invalidateWorldObject, object);
    }
    // The repaint request above is made while the object is still filed and its bounds still show
    // where it was drawn.
    Unlink(object);
    object->inCell = false;
}

void PurgeGridCell(int32_t column, int32_t row) {
    if (WorldObject* head = TheWorldGrid().heads[CellIndex(column, row)]) {
        PurgeLists lists;
        PurgeCellObjects(head, lists);
    }
}

void PurgeWholeGrid() {
    PurgeLists lists;
    const WorldGridState& grid = TheWorldGrid();
    // Heads are read as the loop reaches them, so changes that an earlier cell's purge made to
    // later cells are seen.
    for (WorldObject* head : grid.heads) {
        if (head != nullptr) {
            PurgeCellObjects(head, lists);
        }
    }
}

void ClearWorldGrid() {
    // Filed objects would keep their inCell flag and links after this, which is why nothing may be
    // filed yet.
    TheWorldGrid() = WorldGridState{};
    NoteGridChange();
    NoteLandLeftGrid();
}

void FollowPlayerWithGrid() {
    WorldGridState& grid = TheWorldGrid();
    const TerrainPosition& centre = TerrainCentre();
    const TerrainState& terrain = TheWorldModel().terrain;
    // The window runs from 32 cells before the centre to 31 after it on both axes.
    const int32_t cornerX = centre.x - GridSize / 2;
    const int32_t cornerY = centre.y - GridSize / 2;
    if (cornerX == grid.lastCornerX && cornerY == grid.lastCornerY) {
        return;
    }
    // When the centre crosses the map's edge, the old corner is moved by a whole map size so that
    // the difference stays short. With a wrap width of 1024, an old corner of 970 and a new one of
    // -20, the old one becomes -54 and dx is 34 instead of -990. Both 970 and -54 stand for column
    // 10 of the array, so the right columns are purged.
    if (grid.lastCornerX + GridSize / 2 < terrain.wrapWidth) {
        if (grid.lastCornerX >= terrain.wrapWidth - GridSize && cornerX < 0) {
            grid.lastCornerX -= terrain.wrapWidth;
        } else if (grid.lastCornerX < 0 && cornerX > terrain.wrapWidth - GridSize) {
            grid.lastCornerX += terrain.wrapWidth;
        }
        if (grid.lastCornerY >= terrain.wrapHeight - GridSize && cornerY < 0) {
            grid.lastCornerY -= terrain.wrapHeight;
        } else if (grid.lastCornerY < 0 && cornerY > terrain.wrapHeight - GridSize) {
            grid.lastCornerY += terrain.wrapHeight;
        }
    }
    const int32_t dx = cornerX - grid.lastCornerX;
    const int32_t dy = cornerY - grid.lastCornerY;
    // A move of 64 or more on either axis leaves no cell shared between the old and new windows.
    if (std::abs(dx) >= GridSize || std::abs(dy) >= GridSize) {
        PurgeWholeGrid();
    } else {
        PurgeLists lists;
        // The same range serves both directions because of the wrap. From 100 to 103, columns 100
        // to 102 leave the window; from 103 back to 100, columns 164 to 166 leave it, and they use
        // the same lists as 100 to 102.
        for (int32_t x = std::min(grid.lastCornerX, cornerX); x < std::max(grid.lastCornerX, cornerX); ++x) {
            for (int32_t row = 0; row < GridSize; ++row) {
                if (WorldObject* head = grid.heads[CellIndex(x, row)]) {
                    PurgeCellObjects(head, lists);
                }
            }
        }
        for (int32_t y = std::min(grid.lastCornerY, cornerY); y < std::max(grid.lastCornerY, cornerY); ++y) {
            for (int32_t column = 0; column < GridSize; ++column) {
                if (WorldObject* head = grid.heads[CellIndex(column, y)]) {
                    PurgeCellObjects(head, lists);
                }
            }
        }
    }
    // The corner moves only after the purge, which needs the old one to tell which cells are left.
    grid.lastCornerX = cornerX;
    grid.lastCornerY = cornerY;
    grid.cornerColumn = cornerX & (GridSize - 1);
    grid.cornerRow = cornerY & (GridSize - 1);
    // Reported even if nothing was purged, since GridCellHead now answers differently for the same
    // offsets.
    NoteGridChange();
}

void RefreshGridObjectsWithGraphic(int32_t graphic) {
    // Matches are collected first, because refiling relinks the very lists being walked and could
    // skip objects or meet them twice.
    std::vector<Weak<WorldObject>> found;
    for (WorldObject* head : TheWorldGrid().heads) {
        for (WorldObject* object = head; object != nullptr; object = object->cellNext) {
            if (!object->IsStaticObject() || object->IsMobile()) {
                continue;
            }
            const auto* item = static_cast<const StaticObject*>(object);
            // The increment counts towards the match: an item displaying 100 with an increment of
            // 2 matches 102 and not 100.
            if (item->displayedGraphic + item->graphicIncrement == graphic) {
                found.emplace_back(object);
            }
        }
    }
    for (const Weak<WorldObject>& handle : found) {
        if (WorldObject* object = handle.Get(); object != nullptr && object->inCell) {
            object->RemoveFromGrid();
            object->AddToGrid();
        }
    }
}

void InvalidateGridLandTilesWithGraphic(int32_t graphic) {
    for (WorldObject* head : TheWorldGrid().heads) {
        for (WorldObject* object = head; object != nullptr; object = object->cellNext) {
            // The graphic is looked up by map position and its top bit is dropped, so 0x8003
            // matches 3. The tiles are repainted in place, without being filed again.
            if (object->IsLand() && (GetLandTileGraphic(object->x, object->y) & 0x7FFF) == graphic) {
                CallHook(&ObjectViewRequests::invalidateWorldObject, object);
            }
        }
    }
}
