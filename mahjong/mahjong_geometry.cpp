/*
 * Decides where tiles may lie, using a fixed table of board regions and the levels of the tiles
 * already there. Pieces and regions are compared as ranges with both ends included, so a piece's
 * far corner is its last covered pixel. PlaceTile takes a rough position, snaps it, pushes it out
 * of another seat's strip if needed and finds its level; IsTileMoveValid only judges a finished
 * move. Seats are view seats, since they are compared with the index of an edge strip.
 */
#include "mahjong/mahjong_geometry.h"

#include "mahjong/mahjong_game.h"

#include <algorithm>
#include <cstdlib>

// The order matters, because searches take the first match and the regions overlap. Point (10,
// 200) lies in regions 0, 8 and 13 and is reported as 0. The first four must remain the edge
// strips in seat order, and the whole board must stay at index 13.
const std::array<MahjongRegion, 14> MahjongTableRegions{{
    {0, 150, 34, 519},
    {150, 635, 519, 669},
    {635, 150, 669, 519},
    {150, 0, 519, 34},
    {145, 180, 179, 489},
    {180, 490, 489, 524},
    {490, 180, 524, 489},
    {180, 145, 489, 179},
    {0, 150, 144, 519},
    {150, 525, 519, 669},
    {525, 150, 669, 519},
    {150, 0, 519, 144},
    {170, 170, 499, 499},
    {0, 0, 669, 669},
}};

namespace {

constexpr int32_t EdgeStripCount = 4;
constexpr size_t WholeBoard = 13;
constexpr int32_t TileGrid = 5;

} // namespace

// Directions 0 and 2 swap the sides: a 20 by 30 tile is 30 wide and 20 high there. The -1 size for
// any other direction puts the far corner before the position, so such a tile overlaps nothing.
MahjongPieceSize GetPieceSize(int32_t direction, int32_t width, int32_t height) {
    switch (direction) {
    case 0:
    case 2:
        return {height, width};
    case 1:
    case 3:
        return {width, height};
    default:
        return {-1, -1};
    }
}

MahjongPieceSize GetTileSize(int32_t direction) {
    return GetPieceSize(direction, MahjongTileWidth, MahjongTileHeight);
}

// The 1 is subtracted because the corner is included: an upright tile at (100, 200) ends at (119,
// 229).
MahjongPoint GetPieceFarCorner(MahjongPoint position, int32_t direction) {
    const MahjongPieceSize size = GetTileSize(direction);
    return {static_cast<int16_t>(position.x + size.width - 1),
            static_cast<int16_t>(position.y + size.height - 1), position.z};
}

uint8_t FindTableRegionAt(int32_t x, int32_t y) {
    for (size_t i = 0; i < MahjongTableRegions.size(); ++i) {
        const MahjongRegion& region = MahjongTableRegions[i];
        if (x >= region.x1 && x <= region.x2 && y >= region.y1 && y <= region.y2) {
            return static_cast<uint8_t>(i);
        }
    }
    // Reached only for points off the board, since the last region covers all of it.
    return MahjongNoRegion;
}

// Sharing a single pixel counts: 100 to 119 overlaps 119 to 130 but not 120 to 130.
bool RangesOverlap(int32_t a1, int32_t b1, int32_t a2, int32_t b2) {
    return std::min(b1, b2) >= std::max(a1, a2);
}

bool PieceOverlapsRect(MahjongPoint position, int32_t direction, const MahjongRegion& rect) {
    const MahjongPoint far = GetPieceFarCorner(position, direction);
    return RangesOverlap(position.x, far.x, rect.x1, rect.x2) &&
           RangesOverlap(position.y, far.y, rect.y1, rect.y2);
}

bool PieceInsideRect(MahjongPoint position, int32_t direction, const MahjongRegion& rect) {
    const MahjongPoint far = GetPieceFarCorner(position, direction);
    return position.x >= rect.x1 && far.x <= rect.x2 && position.y >= rect.y1 && far.y <= rect.y2;
}

// One pixel in an edge strip is enough to count as in it, because the strips are tested first. An
// upright tile at x 30, y 200 covers x 30 to 49 and so touches strip 0, which ends at 34: own
// strip for seat 0, foreign for the others.
MahjongRegionClass ClassifyTilePlace(int32_t seat, int32_t direction, MahjongPoint position) {
    for (size_t i = 0; i < MahjongTableRegions.size(); ++i) {
        if (!PieceOverlapsRect(position, direction, MahjongTableRegions[i])) {
            continue;
        }
        if (static_cast<int32_t>(i) >= EdgeStripCount) {
            return MahjongRegionClass::Open;
        }
        return static_cast<int32_t>(i) == seat ? MahjongRegionClass::OwnStrip
                                               : MahjongRegionClass::ForeignStrip;
    }
    return MahjongRegionClass::Open;
}

uint8_t GetStackHeight(const MahjongGame& game, int32_t ignoreTile, int32_t direction,
                       MahjongPoint position) {
    const MahjongPoint far = GetPieceFarCorner(position, direction);
    int32_t height = 0;
    for (const auto& tile : game.Tiles()) {
        if (tile->number == ignoreTile) {
            continue;
        }
        const MahjongPoint otherFar = GetPieceFarCorner(tile->position, tile->direction);
        // Keeps the highest overlapping level plus one, whatever the order of the tiles: levels 0
        // and 2 below give 3.
        if (RangesOverlap(position.x, far.x, tile->position.x, otherFar.x) &&
            RangesOverlap(position.y, far.y, tile->position.y, otherFar.y) && tile->position.z >= height) {
            height = tile->position.z + 1;
        }
    }
    return static_cast<uint8_t>(height);
}

bool IsTileRestingPlaceValid(const MahjongGame& game, int32_t seat, int32_t direction, MahjongPoint position,
                             int32_t tile) {
    // The exact match also rejects a covered tile: one at level 0 with another at level 1 on top
    // gets height 2, so it cannot be moved.
    return ClassifyTilePlace(seat, direction, position) != MahjongRegionClass::ForeignStrip &&
           position.z == GetStackHeight(game, tile, direction, position);
}

// Does not look at z; callers compare or compute the level themselves.
bool CanPlaceTileAt(int32_t seat, int32_t direction, MahjongPoint position) {
    return position.x % TileGrid == 0 && position.y % TileGrid == 0 &&
           PieceInsideRect(position, direction, MahjongTableRegions[WholeBoard]) &&
           ClassifyTilePlace(seat, direction, position) != MahjongRegionClass::ForeignStrip;
}

bool IsTileMoveValid(const MahjongGame& game, int32_t seat, int32_t oldDirection, MahjongPoint oldPosition,
                     int32_t newDirection, MahjongPoint newPosition, int32_t tile) {
    return IsTileRestingPlaceValid(game, seat, oldDirection, oldPosition, tile) &&
           CanPlaceTileAt(seat, newDirection, newPosition) &&
           newPosition.z == GetStackHeight(game, tile, newDirection, newPosition);
}

bool PushTileOutOfForeignStrip(const MahjongGame& game, int32_t seat, int32_t direction,
                               MahjongPoint& position, int32_t tile) {
    const MahjongRegion* strip = nullptr;
    size_t index = 0;
    for (; index < MahjongTableRegions.size(); ++index) {
        if (PieceOverlapsRect(position, direction, MahjongTableRegions[index])) {
            strip = &MahjongTableRegions[index];
            break;
        }
    }
    if (strip == nullptr) {
        return false;
    }
    // Not in a foreign strip, so the position is already acceptable and stays as it is.
    if (static_cast<int32_t>(index) >= EdgeStripCount || static_cast<int32_t>(index) == seat) {
        return true;
    }
    const MahjongPieceSize size = GetTileSize(direction);
    const int32_t x = position.x;
    const int32_t y = position.y;
    struct Candidate {
        int32_t distance;
        int32_t x, y;
    };
    // One candidate for each side: left, below, right, above. Each distance is one less than the
    // real shift, so they compare fairly. An upright tile at (300, 620) in strip 1 has distances
    // 169, 49, 219 and 14, so it goes above, to y 635 - 30 = 605.
    std::array<Candidate, 4> candidates{{
        {std::abs(x + size.width - 1 - strip->x1), strip->x1 - size.width, y},
        {std::abs(y - strip->y2), x, strip->y2 + 1},
        {std::abs(x - strip->x2), strip->x2 + 1, y},
        {std::abs(y + size.height - 1 - strip->y1), x, strip->y1 - size.height},
    }};
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    for (const Candidate& candidate : candidates) {
        MahjongPoint place{static_cast<int16_t>(candidate.x), static_cast<int16_t>(candidate.y), 0};
        // Rejects the side beyond the board's edge, and the next nearest is tried. The caller's
        // position is written only on success.
        if (CanPlaceTileAt(seat, direction, place)) {
            place.z = GetStackHeight(game, tile, direction, place);
            position = place;
            return true;
        }
    }
    return false;
}

void SnapAndClampPiece(int32_t direction, int32_t width, int32_t height, int32_t gridX, int32_t gridY,
                       MahjongPoint& position) {
    int32_t x = position.x - position.x % gridX;
    int32_t y = position.y - position.y % gridY;
    const MahjongPieceSize size = GetPieceSize(direction, width, height);
    const int32_t last = MahjongBoardSize - 1;
    // Clamping follows the snapping: for an upright tile x 668 becomes 665 and then 670 - 20 =
    // 650, while -7 becomes -5 and then 0.
    x = std::max(x, 0);
    if (x + size.width > last) {
        x = MahjongBoardSize - size.width;
    }
    y = std::max(y, 0);
    if (y + size.height > last) {
        y = MahjongBoardSize - size.height;
    }
    position = {static_cast<int16_t>(x), static_cast<int16_t>(y), 0};
}

bool PlaceTile(const MahjongGame& game, int32_t seat, int32_t direction, MahjongPoint& position,
               int32_t tile) {
    // Snapping comes first so that the push keeps one coordinate that is already on the grid. It
    // writes to position, so even a false result leaves the caller with a changed value.
    SnapAndClampPiece(direction, MahjongTileWidth, MahjongTileHeight, TileGrid, TileGrid, position);
    if (ClassifyTilePlace(seat, direction, position) == MahjongRegionClass::ForeignStrip &&
        !PushTileOutOfForeignStrip(game, seat, direction, position, tile)) {
        return false;
    }
    position.z = GetStackHeight(game, tile, direction, position);
    return true;
}
