#pragma once

#include "world/world_object.h"

#include <array>
#include <cstdint>
#include <vector>

class Mobile;

// The 64 x 64 window of cell lists around the player that holds placed objects back to front, and
// the order in which the view draws its cells.

inline constexpr int32_t GridSize = 64;

// An offset into the grid window; the player stands at (32, 32).
struct CellOffset {
    int8_t cx = 0;
    int8_t cy = 0;
};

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

// The 1977 cells the view draws, back to front and left to right within a screen row.
const std::vector<CellOffset>& VisibleCellOrder();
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

// Set while an owner draws for one of its slices.
extern bool DrawingSliceFlag;

// The grid operations the world model reaches through its hooks.
void AddObjectToGrid(WorldObject* object);
void RemoveObjectFromGrid(WorldObject* object);
void PurgeGridCell(int32_t column, int32_t row);
void PurgeWholeGrid();
void FollowPlayerWithGrid();

void InvalidateGridObjectsOnRangeChange(int32_t oldX, int32_t oldY, int32_t oldRange, int32_t newX,
                                        int32_t newY, int32_t newRange, bool force);
void InvalidateMobileEquipmentLights(Mobile* mobile);
void RefreshGridObjectsWithGraphic(int32_t graphic);
void InvalidateGridLandTilesWithGraphic(int32_t graphic);
