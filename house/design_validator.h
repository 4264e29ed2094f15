#pragma once

#include "world/multi_records.h"

#include <array>
#include <cstdint>
#include <optional>

// One grid position of one floor of the design: the pieces standing there and what holds them.
struct DesignCell {
    // The support spread has handled this cell.
    uint8_t visited = 0;
    // The cell stands on a holding wall of the floor below (always on floor 0).
    uint8_t heldFromBelow = 0;
    uint8_t floorSupport = 0;
    uint8_t roofSupport = 0;
    uint8_t floorLegal = 0;
    uint8_t roofLegal = 0;
    // 0 illegal, 1 legal by its own footing, 2 legal through a linked neighbour.
    uint8_t objectLegal = 0;
    uint16_t floorGraphic = 0;
    uint16_t objectGraphic = 0;
    uint16_t roofGraphic = 0;
    // The cell lies directly above a stair block.
    uint8_t overStairs = 0;
    // No standing piece may share this cell.
    uint8_t noObject = 0;
};

// Where a piece lies in the design grid.
struct DesignCellIndex {
    int32_t x = 0;
    int32_t y = 0;
    int32_t floor = 0;
    bool operator==(const DesignCellIndex&) const = default;
};

// Works out which pieces of the house being customised are held up (by the ground, by a holding
// wall of the floor below, or by a run of pieces leading to one) and which may stand where they
// are. Results describe the design of the last Analyze.
class HouseDesignValidator {
  public:
    static constexpr int32_t GridSide = 32;
    static constexpr int32_t GridFloors = 4;
    // The longest run of floor or roof pieces that two held cells hold between them.
    static constexpr int32_t MaxSpan = 18;

    // The house's world position, its foundation's bounds (world coordinates) and its floor count.
    // A foundation outside 1..32 by 1..32 or a floor count outside 1..4 judges nothing.
    HouseDesignValidator(int32_t houseX, int32_t houseY, int32_t houseZ, int32_t minX, int32_t maxX,
                         int32_t minY, int32_t maxY, int32_t floors);

    // Every piece leaves the grid.
    void Clear();
    // One piece, by its offsets from the house.
    void AddComponent(int32_t x, int32_t y, int32_t z, uint16_t graphic);
    // The pieces become the house's components, and every support and legality result is
    // worked out again.
    void Analyze(uint32_t houseSerial);
    // True when every judged piece is legal; otherwise the first illegal kind is shown.
    bool IsLegal() const;
    // The result for a piece at its world position; pieces the grid does not judge are legal.
    bool IsPieceLegal(const HouseDesignComponent& piece) const;
    // The cell of a position (world values unless relative); none below the first floor or
    // outside the grid.
    std::optional<DesignCellIndex> LocateCell(int32_t x, int32_t y, int32_t z, bool relative, bool roof,
                                              bool raised) const;

    bool JudgesAnything() const { return judges_; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    int32_t Floors() const { return floors_; }
    const DesignCell& Cell(int32_t x, int32_t y, int32_t floor) const { return grid_[x][y][floor]; }

  private:
    DesignCell& At(int32_t x, int32_t y, int32_t floor) { return grid_[x][y][floor]; }
    bool IsJudged(int32_t x, int32_t y) const { return x < width_ && y < height_; }
    void Reset(int32_t floor);
    void HoldFromBelow(int32_t floor);
    void Spread(int32_t floor);
    // A run from the cell in one direction to the first held piece within reach; every cell of the
    // run is then held. The roof ray runs over roof pieces.
    bool CastRay(int32_t x, int32_t y, int32_t floor, int32_t dx, int32_t dy, bool roof);
    void JudgeFloors(int32_t floor);
    void JudgeRoofs(int32_t floor);
    void JudgeObjects(int32_t floor);
    void JudgeLinkedObjects(int32_t floor);
    bool PassesBorderTests(int32_t x, int32_t y, uint16_t graphic) const;

    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t floors_ = 0;
    int32_t houseX_ = 0;
    int32_t houseY_ = 0;
    int32_t houseZ_ = 0;
    int32_t minX_ = 0;
    int32_t maxX_ = 0;
    int32_t minY_ = 0;
    int32_t maxY_ = 0;
    bool judges_ = false;
    // One fixed block, indexed [x][y][floor]: no pass allocates.
    std::array<std::array<std::array<DesignCell, GridFloors>, GridSide>, GridSide> grid_{};
};
