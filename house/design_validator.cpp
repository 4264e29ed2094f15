/*
 * Judges a house design on a grid of cells, floor by floor from the ground up. Analyze copies the
 * house's components into the grid, then works out for each floor which cells are held and which
 * floor tiles, roofs and standing pieces are legal. Support comes from the legal standing pieces
 * one floor down, so the order of floors and passes matters. IsLegal and IsPieceLegal read the
 * stored results and work out nothing anew.
 */
#include "house/design_validator.h"

#include "display/system_lines.h"
#include "house/house_designer_services.h"
#include "house/house_tile_facts.h"
#include "house/support_table.h"
#include "world/multi_component_list.h"
#include "world/object_lookup.h"
#include "world/world_model.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

constexpr int32_t IllegalHue = 946;
constexpr int32_t IllegalFont = 1;
// The floor tiles that leave no room for a standing piece in their cell.
constexpr uint16_t FirstCrowdingFloor = 6173;
constexpr uint16_t LastCrowdingFloor = 6184;
// Heights above the house at which floors 0 to 3 begin, before a roof piece's shift.
constexpr std::array<int32_t, 4> FloorStarts = {7, 27, 47, 67};

struct Step {
    int32_t dx;
    int32_t dy;
};
// The order the spread casts its rays in.
constexpr std::array<Step, 4> RayDirections = {{{0, 1}, {1, 0}, {-1, 0}, {0, -1}}};
// The order a standing piece looks for a neighbour to lean on.
constexpr std::array<Step, 4> LinkDirections = {{{-1, 0}, {0, -1}, {0, 1}, {1, 0}}};
constexpr std::array<Step, 8> AllNeighbours = {
    {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}};

bool InGrid(int64_t x, int64_t y) {
    return x >= 0 && y >= 0 && x < HouseDesignValidator::GridSide && y < HouseDesignValidator::GridSide;
}

bool HasRoofFlag(uint16_t graphic) {
    return (DesignTileFlags(graphic) & TileFlags::Roof) != 0;
}

bool IsStairBlock(uint16_t graphic) {
    return SupportTable::IsFloorLike(graphic) && DesignTileHeight(graphic) >= 2;
}

bool IsRoofPiece(uint16_t graphic) {
    return !SupportTable::IsFloorLike(graphic) && HasRoofFlag(graphic);
}

// Counts both ends, so 100 to 107 gives 8, and reversed bounds give the same. The 64-bit
// subtraction and the clamp keep extreme bounds from overflowing; such a span is too large for the
// grid, so the constructor then judges nothing.
int32_t SpanOf(int32_t low, int32_t high) {
    const int64_t span = std::llabs(int64_t{high} - low) + 1;
    return static_cast<int32_t>(std::min<int64_t>(span, std::numeric_limits<int32_t>::max()));
}

} // namespace

HouseDesignValidator::HouseDesignValidator(int32_t houseX, int32_t houseY, int32_t houseZ, int32_t minX,
                                           int32_t maxX, int32_t minY, int32_t maxY, int32_t floors)
    : width_(SpanOf(minX, maxX)), height_(SpanOf(minY, maxY)), floors_(floors), houseX_(houseX),
      houseY_(houseY), houseZ_(houseZ), minX_(minX), maxX_(maxX), minY_(minY), maxY_(maxY) {
    // These limits keep the later loops over width_, height_ and floors_ inside grid_, which is
    // indexed without a check.
    judges_ = width_ >= 1 && width_ <= GridSide && height_ >= 1 && height_ <= GridSide && floors_ >= 1 &&
              floors_ <= GridFloors;
    if (judges_) {
        for (int32_t floor = 0; floor < floors_; ++floor) {
            Reset(floor);
        }
    }
    SupportTable::Load();
}

// The whole grid, not only the judged part: a piece placed beyond the foundation must not outlive
// its removal and go on holding a run of the design.
void HouseDesignValidator::Clear() {
    for (auto& column : grid_) {
        for (auto& position : column) {
            position.fill(DesignCell{});
        }
    }
}

std::optional<DesignCellIndex> HouseDesignValidator::LocateCell(int32_t x, int32_t y, int32_t z,
                                                                bool relative, bool roof, bool raised) const {
    int64_t offsetX = x;
    int64_t offsetY = y;
    int64_t offsetZ = z;
    if (!relative) {
        offsetX -= houseX_;
        offsetY -= houseY_;
        offsetZ -= houseZ_;
    }
    // The grid's origin is the foundation's minimum corner, not the house position. With houseX_
    // 1000 and minX_ 996, an offset of -3 lands in column 1.
    const int64_t cellX = offsetX + houseX_ - minX_;
    const int64_t cellY = offsetY + houseY_ - minY_;
    // A roof piece reaches each floor 3 units lower, a raised one 6 lower; raised has no effect
    // without roof. At height 24 a plain piece is on floor 0 (7 to 26), but a roof piece is on
    // floor 1, whose start drops from 27 to 24.
    const int32_t shift = !roof ? 0 : raised ? 6 : 3;
    int32_t floor = -1;
    // Searching from the top makes the first start reached the right one. Floor 3 has no upper
    // limit, and a height below the first start leaves floor at -1.
    for (int32_t level = GridFloors - 1; level >= 0; --level) {
        if (offsetZ >= FloorStarts[static_cast<size_t>(level)] - shift) {
            floor = level;
            break;
        }
    }
    if (floor < 0 || !InGrid(cellX, cellY)) {
        return std::nullopt;
    }
    return DesignCellIndex{static_cast<int32_t>(cellX), static_cast<int32_t>(cellY), floor};
}

void HouseDesignValidator::AddComponent(int32_t x, int32_t y, int32_t z, uint16_t graphic) {
    const std::optional<DesignCellIndex> index =
        LocateCell(x, y, z, true, HasRoofFlag(graphic), HouseDesigner::IsRaisedGraphic(graphic));
    if (!index) {
        return;
    }
    DesignCell& cell = At(index->x, index->y, index->floor);
    if (SupportTable::IsFloorLike(graphic)) {
        cell.floorGraphic = graphic;
        if (graphic >= FirstCrowdingFloor && graphic <= LastCrowdingFloor) {
            cell.noObject = 1;
        } else if (IsStairBlock(graphic) && index->floor + 1 < GridFloors) {
            // The cell above a stair block takes no standing piece and, through overStairs, no
            // legal floor tile. The bound tested before this keeps the index inside the grid.
            DesignCell& above = At(index->x, index->y, index->floor + 1);
            cell.noObject = 1;
            above.noObject = 1;
            above.overStairs = 1;
        }
    } else if (IsRoofPiece(graphic)) {
        cell.roofGraphic = graphic;
    } else {
        cell.objectGraphic = graphic;
    }
}

void HouseDesignValidator::Analyze(uint32_t houseSerial) {
    if (!judges_) {
        return;
    }
    const DynamicObject* house = FindObjectBySerial(houseSerial);
    // Without the house or its component list, the grid and the results of the run before stay as
    // they are.
    if (house == nullptr || house->multiComponents == nullptr) {
        return;
    }
    Clear();
    for (const MultiComponentList::Node& node : house->multiComponents->Nodes()) {
        if (const StaticObject* piece = node.component.Get()) {
            AddComponent(node.x, node.y, node.z, piece->graphic);
        }
    }
    // Each floor reads only the one below it, which is finished by then.
    for (int32_t floor = 0; floor < floors_; ++floor) {
        // The passes depend on this order. Reset must finish the whole floor before HoldFromBelow
        // writes to neighbouring cells, roofs and standing pieces read floorLegal, and the linked
        // pass needs the footing results.
        Reset(floor);
        HoldFromBelow(floor);
        // On floor 0 HoldFromBelow has already marked every judged cell visited and supported, so
        // nothing is left to spread.
        if (floor > 0) {
            Spread(floor);
        }
        JudgeFloors(floor);
        JudgeRoofs(floor);
        JudgeObjects(floor);
        JudgeLinkedObjects(floor);
    }
}

// Clears results but keeps the graphics, noObject and overStairs, which AddComponent set. Ground
// cells start as held and supported, cells of the upper floors as neither.
void HouseDesignValidator::Reset(int32_t floor) {
    for (int32_t x = 0; x < width_; ++x) {
        for (int32_t y = 0; y < height_; ++y) {
            DesignCell& cell = At(x, y, floor);
            cell.visited = 0;
            cell.floorLegal = 0;
            cell.roofLegal = 0;
            cell.objectLegal = 0;
            const uint8_t ground = floor == 0 ? 1 : 0;
            cell.heldFromBelow = ground;
            cell.floorSupport = ground;
            cell.roofSupport = ground;
        }
    }
}

void HouseDesignValidator::HoldFromBelow(int32_t floor) {
    for (int32_t x = 0; x < width_; ++x) {
        for (int32_t y = 0; y < height_; ++y) {
            DesignCell& cell = At(x, y, floor);
            if (floor == 0) {
                cell.visited = 1;
                cell.heldFromBelow = 1;
                cell.floorSupport = 1;
                cell.roofSupport = 1;
                continue;
            }
            const DesignCell& below = At(x, y, floor - 1);
            const SupportRecord* wall = SupportTable::Find(below.objectGraphic);
            // An illegal wall holds nothing, so one fault low down can take the support from what
            // rests on it. Both legal values, 1 and 2, hold.
            if (wall == nullptr || wall->holdsFloorAbove == 0 || below.objectLegal == 0) {
                continue;
            }
            cell.heldFromBelow = 1;
            // A border wall also supports the cell beside it. JudgeFloors accepts no floor at x 0,
            // so a west wall there does its work by holding the tile at x 1. A record with both
            // borders takes the first branch only.
            if (wall->westBorder != 0 && x + 1 < GridSide) {
                At(x + 1, y, floor).floorSupport = 1;
                At(x + 1, y, floor).roofSupport = 1;
            } else if (wall->northBorder != 0 && y + 1 < GridSide) {
                At(x, y + 1, floor).floorSupport = 1;
                At(x, y + 1, floor).roofSupport = 1;
            }
            if (cell.floorGraphic != 0) {
                for (const Step step : RayDirections) {
                    if (InGrid(x + step.dx, y + step.dy)) {
                        At(x + step.dx, y + step.dy, floor).floorSupport = 1;
                    }
                }
            }
            if (cell.roofGraphic != 0) {
                for (const Step step : AllNeighbours) {
                    if (InGrid(x + step.dx, y + step.dy)) {
                        At(x + step.dx, y + step.dy, floor).roofSupport = 1;
                    }
                }
            }
        }
    }
}

// Sweeps until one casts no ray that holds anything. Every sweep that goes on has visited a cell
// for the first time, so the sweeps end.
void HouseDesignValidator::Spread(int32_t floor) {
    bool held = true;
    while (held) {
        held = false;
        for (int32_t x = 0; x < width_; ++x) {
            for (int32_t y = 0; y < height_; ++y) {
                DesignCell& cell = At(x, y, floor);
                if (cell.visited != 0) {
                    continue;
                }
                const bool floorHeld =
                    cell.floorGraphic != 0 && (cell.floorSupport != 0 || cell.heldFromBelow != 0);
                const bool roofHeld = cell.roofGraphic != 0 && cell.roofSupport != 0;
                // An unheld cell is left unvisited, because a ray cast later, in this sweep or the
                // next, may still reach it.
                if (!floorHeld && !roofHeld) {
                    continue;
                }
                if (floorHeld) {
                    for (const Step step : RayDirections) {
                        held |= CastRay(x, y, floor, step.dx, step.dy, false);
                    }
                }
                // A held floor tile carries its roof piece's rays too, held or not.
                if (cell.roofGraphic != 0) {
                    for (const Step step : RayDirections) {
                        held |= CastRay(x, y, floor, step.dx, step.dy, true);
                    }
                }
                cell.visited = 1;
            }
        }
    }
}

// A ray marks nothing unless it meets a held cell, so Spread fills gaps between held cells and
// does not grow outwards from one. Say tiles fill x 3 to 9 with walls under 3 and 9: HoldFromBelow
// supports 4 and 8, then the ray from 4 passes 5, 6 and 7, meets 8 at k 4 and marks 5 to 8. A
// missing tile on the way ends the ray.
bool HouseDesignValidator::CastRay(int32_t x, int32_t y, int32_t floor, int32_t dx, int32_t dy, bool roof) {
    // With a reach of 18, at most 17 unsupported tiles can lie between the two held ends.
    for (int32_t k = 1; k <= MaxSpan; ++k) {
        const int32_t cx = x + k * dx;
        const int32_t cy = y + k * dy;
        if (!InGrid(cx, cy)) {
            return false;
        }
        const DesignCell& cell = At(cx, cy, floor);
        if ((roof ? cell.roofGraphic : cell.floorGraphic) == 0) {
            return false;
        }
        if (cell.heldFromBelow != 0 || (roof ? cell.roofSupport : cell.floorSupport) != 0) {
            for (int32_t step = 1; step <= k; ++step) {
                DesignCell& run = At(x + step * dx, y + step * dy, floor);
                (roof ? run.roofSupport : run.floorSupport) = 1;
            }
            return true;
        }
    }
    return false;
}

void HouseDesignValidator::JudgeFloors(int32_t floor) {
    const bool topFloor = floor == floors_ - 1;
    for (int32_t x = 0; x < width_; ++x) {
        for (int32_t y = 0; y < height_; ++y) {
            DesignCell& cell = At(x, y, floor);
            if (cell.floorGraphic == 0) {
                continue;
            }
            const bool held = floor == 0 || cell.heldFromBelow != 0 || cell.floorSupport != 0;
            // Support alone is not enough: tiles in column 0 or row 0, tiles above a stair block,
            // and stairs on the top floor are illegal even at ground level. In a house with one
            // floor, floor 0 is the top floor too.
            cell.floorLegal = cell.overStairs == 0 && x > 0 && y > 0 &&
                                      !(topFloor && IsStairBlock(cell.floorGraphic)) && held
                                  ? 1
                                  : 0;
        }
    }
}

void HouseDesignValidator::JudgeRoofs(int32_t floor) {
    for (int32_t x = 0; x < width_; ++x) {
        for (int32_t y = 0; y < height_; ++y) {
            DesignCell& cell = At(x, y, floor);
            if (cell.roofGraphic != 0) {
                // A legal floor tile in the same cell is enough to carry a roof piece, so
                // JudgeFloors has to run first.
                cell.roofLegal =
                    floor == 0 || cell.heldFromBelow != 0 || cell.roofSupport != 0 || cell.floorLegal != 0
                        ? 1
                        : 0;
            }
        }
    }
}

// Only the x 0 and y 0 edges restrict which pieces may stand there; the far edges do not. The
// corner they share demands a piece that is corner, west border and north border at once.
bool HouseDesignValidator::PassesBorderTests(int32_t x, int32_t y, uint16_t graphic) const {
    if (x == 0 && y == 0) {
        return SupportTable::IsCornerPiece(graphic) && SupportTable::IsWestBorderPiece(graphic) &&
               SupportTable::IsNorthBorderPiece(graphic);
    }
    if (x == 0) {
        return SupportTable::IsWestBorderPiece(graphic);
    }
    if (y == 0) {
        return SupportTable::IsNorthBorderPiece(graphic);
    }
    return true;
}

void HouseDesignValidator::JudgeObjects(int32_t floor) {
    const auto floorLegalAt = [this, floor](int32_t x, int32_t y) {
        return InGrid(x, y) && At(x, y, floor).floorLegal != 0;
    };
    for (int32_t x = 0; x < width_; ++x) {
        for (int32_t y = 0; y < height_; ++y) {
            DesignCell& cell = At(x, y, floor);
            const uint16_t piece = cell.objectGraphic;
            if (piece == 0 || !PassesBorderTests(x, y, piece)) {
                continue;
            }
            const SupportRecord* record = SupportTable::Find(piece);
            if (record == nullptr || record->standable == 0 || cell.noObject != 0) {
                continue;
            }
            // On floor 0 heldFromBelow always gives footing. Higher up, a border or corner piece
            // may also rest on the legal floor tile next to it on the inner side, which helps
            // pieces at x 0 or y 0, where no floor is legal.
            const bool footing = cell.heldFromBelow != 0 || cell.floorLegal != 0 ||
                                 (record->northBorder != 0 && floorLegalAt(x, y + 1)) ||
                                 (record->westBorder != 0 && floorLegalAt(x + 1, y)) ||
                                 (record->cornerPiece != 0 && floorLegalAt(x + 1, y + 1));
            cell.objectLegal = footing ? 1 : 0;
        }
    }
}

// Only pieces legal by their own footing lend legality, so the reach is one step.
void HouseDesignValidator::JudgeLinkedObjects(int32_t floor) {
    for (int32_t x = 0; x < width_; ++x) {
        for (int32_t y = 0; y < height_; ++y) {
            DesignCell& cell = At(x, y, floor);
            const uint16_t piece = cell.objectGraphic;
            if (piece == 0 || cell.objectLegal != 0 || cell.noObject != 0 ||
                !PassesBorderTests(x, y, piece)) {
                continue;
            }
            for (const Step step : LinkDirections) {
                if (!InGrid(x + step.dx, y + step.dy)) {
                    continue;
                }
                const DesignCell& neighbour = At(x + step.dx, y + step.dy, floor);
                // Asking for exactly 1 stops chains. In a row A, B, C where only A has footing, B
                // can become 2 through A, but C stays illegal beside B even though the scan
                // reaches it later.
                if (neighbour.objectLegal == 1 &&
                    SupportTable::Connects(piece, neighbour.objectGraphic, step.dx, step.dy)) {
                    cell.objectLegal = 2;
                    break;
                }
            }
        }
    }
}

bool HouseDesignValidator::IsLegal() const {
    if (!judges_) {
        return false;
    }
    // The scan stops at the first fault, lowest floor first and then by x and y, so a call shows
    // at most one message. Within a cell the standing piece is reported before the floor, and the
    // floor before the roof.
    for (int32_t floor = 0; floor < floors_; ++floor) {
        for (int32_t x = 0; x < width_; ++x) {
            for (int32_t y = 0; y < height_; ++y) {
                const DesignCell& cell = Cell(x, y, floor);
                const char* fault = nullptr;
                if (cell.objectGraphic != 0 && cell.objectLegal == 0) {
                    fault = "Illegal Object!";
                } else if (cell.floorGraphic != 0 && cell.floorLegal == 0) {
                    fault = "Illegal Floor!";
                } else if (cell.roofGraphic != 0 && cell.roofLegal == 0) {
                    fault = "Illegal Roof!";
                }
                if (fault != nullptr) {
                    ShowSystemMessage(IllegalHue, IllegalFont, fault);
                    return false;
                }
            }
        }
    }
    return true;
}

bool HouseDesignValidator::IsPieceLegal(const HouseDesignComponent& piece) const {
    // The roof and raised inputs must be the same as in AddComponent, or a piece could be looked
    // up on another floor than the one it was stored on.
    const std::optional<DesignCellIndex> index =
        LocateCell(piece.x, piece.y, piece.z, false, HasRoofFlag(piece.graphic),
                   HouseDesigner::IsRaisedGraphic(piece.graphic));
    // This comes before the judges_ test, so a piece off the grid passes even when nothing can be
    // judged.
    if (!index || piece.graphic == 0) {
        return true;
    }
    if (!judges_) {
        return false;
    }
    const DesignCell& cell = Cell(index->x, index->y, index->floor);
    if (SupportTable::IsFloorLike(piece.graphic) && cell.floorGraphic == piece.graphic) {
        return cell.floorLegal != 0;
    }
    if (cell.roofGraphic == piece.graphic) {
        return cell.roofLegal != 0;
    }
    if (cell.objectGraphic == piece.graphic) {
        return cell.objectLegal != 0;
    }
    // No match means the cell does not record this piece, for instance because it was placed after
    // the last Analyze, so there is no result to hold against it.
    return true;
}
