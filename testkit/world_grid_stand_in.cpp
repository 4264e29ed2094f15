/*
 * Keeps world objects in an array of cell lists threaded through the objects' own cellPrevious and
 * cellNext pointers, and offers it to the world model as hook functions. One Grid, fetched through
 * TheGrid(), holds the list heads and the last window corner. Linking and unlinking work from an
 * object's current coordinates, while FollowPlayer compares the terrain centre's window with the
 * last corner and purges what lies between. The hooks do nothing until InstallWorldGridStandIn has
 * filled them in.
 */
#include "testkit/world_grid_stand_in.h"

#include "core/hook_tables.h"
#include "world/cell_grid_hooks.h"
#include "world/object_view_hooks.h"
#include "world/terrain_services.h"
#include "world/world_model.h"
#include "world/world_object.h"

#include <array>
#include <cstdlib>
#include <vector>

namespace testkit {

namespace {

constexpr int32_t GridSize = 64;
// For a centre of 0 or more the corner is at least -32, which is 96 away from this value, so the
// first follow purges the whole grid.
constexpr int32_t NoCorner = -128;

struct Grid {
    std::array<WorldObject*, GridSize * GridSize> heads{};
    int32_t lastCornerX = NoCorner;
    int32_t lastCornerY = NoCorner;
};

Grid& TheGrid() {
    return ContextObject<Grid>();
}

// Masking also folds negative coordinates: (70, -1) lands in column 6 of row 63, index 4038. Map
// cells 64 apart share a list.
size_t CellIndex(int32_t x, int32_t y) {
    return static_cast<size_t>((y & (GridSize - 1)) * GridSize + (x & (GridSize - 1)));
}

// Land counts one lower than its height, so it sorts behind an object standing at the same z.
int32_t DepthKey(const WorldObject& object) {
    if (object.IsStretchedLand()) {
        return object.GetSurfaceZ() - 1;
    }
    return object.IsLand() ? object.z - 1 : object.z;
}

// Leaves inCell alone; the caller deals with that flag.
void Unlink(WorldObject& object) {
    Grid& grid = TheGrid();
    WorldObject*& head = grid.heads[CellIndex(object.x, object.y)];
    if (head == &object) {
        head = object.cellNext;
    } else if (object.cellPrevious == nullptr) {
        // The object is first in some list, but not in the one its coordinates name, so it has
        // moved since it was linked. Every head is searched for it, or the old cell would keep
        // pointing at it.
        for (WorldObject*& other : grid.heads) {
            if (other == &object) {
                other = object.cellNext;
            }
        }
    }
    if (object.cellPrevious != nullptr) {
        object.cellPrevious->cellNext = object.cellNext;
    }
    if (object.cellNext != nullptr) {
        object.cellNext->cellPrevious = object.cellPrevious;
    }
    object.cellPrevious = object.cellNext = nullptr;
}

// Relinking an object already in a cell takes it out first, so it sits in one list at a time.
// inCell is read here but not set.
void LinkIntoCell(WorldObject* object) {
    if (object->inCell) {
        Unlink(*object);
    }
    WorldObject*& head = TheGrid().heads[CellIndex(object->x, object->y)];
    const int32_t key = DepthKey(*object);
    WorldObject* previous = nullptr;
    WorldObject* next = head;
    while (next != nullptr) {
        const int32_t nextKey = DepthKey(*next);
        // Equal keys go behind those already there, except that land goes before the first
        // non-land object. With an item of z 5 in the list, land of z 6 also has key 5 and is
        // placed in front of it.
        if (nextKey > key || (nextKey == key && object->IsLand() && !next->IsLand())) {
            break;
        }
        previous = next;
        next = next->cellNext;
    }
    object->cellPrevious = previous;
    object->cellNext = next;
    if (next != nullptr) {
        next->cellPrevious = object;
    }
    if (previous != nullptr) {
        previous->cellNext = object;
    } else {
        head = object;
    }
}

void UnlinkFromCell(WorldObject* object) {
    if (object->inCell) {
        Unlink(*object);
    }
}

WorldObject* FirstInCell(int32_t x, int32_t y) {
    return TheGrid().heads[CellIndex(x, y)];
}

// Server objects and land leave the cell; the player comes back at once, the rest is released.
void PurgeCell(size_t index) {
    // Collected first and handled after the walk, since AddToGrid can link the player back into
    // this same list and a release may end other objects, which the null check below skips.
    std::vector<Weak<WorldObject>> purged;
    WorldObject* object = TheGrid().heads[index];
    while (object != nullptr) {
        // Read before Unlink, which clears cellNext.
        WorldObject* next = object->cellNext;
        if (object->IsTransient() || object->IsLand()) {
            Unlink(*object);
            object->inCell = false;
            purged.emplace_back(object);
        }
        object = next;
    }
    for (const Weak<WorldObject>& handle : purged) {
        WorldObject* left = handle.Get();
        if (left == nullptr) {
            continue;
        }
        if (left->IsPlayer()) {
            left->AddToGrid();
        } else if (left->ReleasedWithCell()) {
            left->Release();
        }
    }
}

void PurgeAll() {
    for (size_t index = 0; index < TheGrid().heads.size(); ++index) {
        PurgeCell(index);
    }
}

// Takes a map column, which may be negative or past 63, as CellIndex folds it.
void PurgeColumn(int32_t x) {
    for (int32_t row = 0; row < GridSize; ++row) {
        PurgeCell(CellIndex(x, row));
    }
}

void PurgeRow(int32_t y) {
    for (int32_t column = 0; column < GridSize; ++column) {
        PurgeCell(CellIndex(column, y));
    }
}

void FollowPlayer() {
    Grid& grid = TheGrid();
    const TerrainPosition& centre = TerrainCentre();
    const TerrainState& terrain = TheWorldModel().terrain;
    const int32_t cornerX = centre.x - GridSize / 2;
    const int32_t cornerY = centre.y - GridSize / 2;
    if (cornerX == grid.lastCornerX && cornerY == grid.lastCornerY) {
        return;
    }
    // When the window crosses the map's edge, the last corner is moved by the map's size so that
    // the difference is the short way round. With a wrapWidth of 1024, going from corner 990 to
    // -30 turns 990 into -34 and gives a dx of 4 instead of -1020.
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
    // A move of 64 or more leaves no column or row in common with the old window.
    if (std::abs(dx) >= GridSize || std::abs(dy) >= GridSize) {
        PurgeAll();
    } else {
        // The same range serves both directions, as cells repeat every 64. From corner 100 to 103
        // it clears columns 100 to 102, which were left behind; from 103 to 100 it clears the same
        // cells, which then held 163 to 165 or so, up to the old far edge.
        for (int32_t x = std::min(grid.lastCornerX, cornerX); x < std::max(grid.lastCornerX, cornerX); ++x) {
            PurgeColumn(x);
        }
        for (int32_t y = std::min(grid.lastCornerY, cornerY); y < std::max(grid.lastCornerY, cornerY); ++y) {
            PurgeRow(y);
        }
    }
    grid.lastCornerX = cornerX;
    grid.lastCornerY = cornerY;
}

} // namespace

void InstallWorldGridStandIn() {
    // Empties the heads and puts the corners back to NoCorner; the links and inCell flags stored
    // in the objects stay as they are.
    TheGrid() = {};
    ObjectViewHooks& objects = TheObjectViewHooks();
    objects.addToGrid = LinkIntoCell;
    objects.removeFromGrid = UnlinkFromCell;
    TheCellGridHooks().firstObjectInCell = FirstInCell;
    TheCellGridHooks().followPlayer = FollowPlayer;
    TheCellGridHooks().purgeGrid = PurgeAll;
}

void RemoveWorldGridStandIn() {
    ObjectViewHooks& objects = TheObjectViewHooks();
    objects.addToGrid = nullptr;
    objects.removeFromGrid = nullptr;
    TheCellGridHooks().firstObjectInCell = nullptr;
    TheCellGridHooks().followPlayer = nullptr;
    TheCellGridHooks().purgeGrid = nullptr;
    TheGrid() = {};
}

size_t WorldGridObjectCount() {
    size_t count = 0;
    for (const WorldObject* head : TheGrid().heads) {
        for (const WorldObject* object = head; object != nullptr; object = object->cellNext) {
            ++count;
        }
    }
    return count;
}

} // namespace testkit
