#pragma once

#include "world/world_object.h"

#include <array>
#include <cstdint>

// The 64 x 64 window of cell lists around the player that holds placed objects back to front.

inline constexpr int32_t GridSize = 64;

struct WorldGridState {
    std::array<WorldObject*, GridSize * GridSize> heads{};
    int32_t cornerColumn = 0;
    int32_t cornerRow = 0;
    int32_t lastCornerX = -128;
    int32_t lastCornerY = -128;

    // What goes with its cell is released, then every cell is empty.
    void Reset();
};
WorldGridState& TheWorldGrid();

// The back-most object of the cell at an offset of the grid window.
WorldObject* GridCellHead(int32_t cx, int32_t cy);
// The back-most object of the cell that holds map cell (x, y).
WorldObject* GridHeadOfMapCell(int32_t x, int32_t y);

// The stand-in for a band of a tall object's picture, filed in a cell drawn after the object's own
// so that what stands in front of the object's lower part is covered by it.
class DrawSlice : public WorldObject {
  public:
    // Without an owner the program cannot go on.
    DrawSlice(WorldObject* owner, int32_t cellX, int32_t cellY, int32_t bandTop, int32_t bandBottom);
    ~DrawSlice() override;
    bool IsDrawSlice() const override { return true; }
    bool IsHidden() const override;
    WorldObject* Owner() const { return owner_; }

    int32_t bandTop = 0;
    int32_t bandBottom = 0;
    DrawSlice* nextSlice = nullptr;

  private:
    WorldObject* owner_;
};

// Filing and unfiling mark the object's rectangle in the view unless it is hidden.
void AddObjectToGrid(WorldObject* object);
void RemoveObjectFromGrid(WorldObject* object);
void PurgeGridCell(int32_t column, int32_t row);
void PurgeWholeGrid();
// Empties every cell without releasing anything: at start-up, before anything is filed.
void ClearWorldGrid();
// Moves the grid window with the terrain centre, purging the columns and rows it leaves.
void FollowPlayerWithGrid();

// After the art or tile data of a graphic changed: statics showing it are filed again, land tiles of
// it repainted.
void RefreshGridObjectsWithGraphic(int32_t graphic);
void InvalidateGridLandTilesWithGraphic(int32_t graphic);
