#pragma once

#include <array>
#include <cstdint>

class MahjongGame;

// A place on the 670 by 670 board: x to the right, y downwards, z the stacking level.
struct MahjongPoint {
    int16_t x = 0;
    int16_t y = 0;
    int16_t z = 0;
    bool operator==(const MahjongPoint&) const = default;
};

inline constexpr int32_t MahjongBoardSize = 670;
inline constexpr int32_t MahjongTileWidth = 20;
inline constexpr int32_t MahjongTileHeight = 30;
inline constexpr int32_t MahjongDealerWidth = 40;
inline constexpr int32_t MahjongDealerHeight = 20;
inline constexpr int32_t MahjongWallBreakSize = 25;
inline constexpr uint8_t MahjongNoRegion = 255;
// The seat of the local player in the view frame.
inline constexpr int32_t MahjongLocalViewSeat = 1;

// Seats and directions wrap around the table; a negative value wraps as well.
constexpr int32_t Mod4(int32_t value) {
    return ((value % 4) + 4) % 4;
}

struct MahjongPieceSize {
    int32_t width = 0;
    int32_t height = 0;
};

// A piece of nominal width x height lies across in directions 0 and 2 and upright in 1 and 3; any
// other direction has no size (-1 by -1).
MahjongPieceSize GetPieceSize(int32_t direction, int32_t width, int32_t height);
MahjongPieceSize GetTileSize(int32_t direction);
// The last pixel a tile covers, at the same level.
MahjongPoint GetPieceFarCorner(MahjongPoint position, int32_t direction);

// A rectangle of the view frame, both corners included.
struct MahjongRegion {
    int32_t x1, y1, x2, y2;
};
// The edge strips of view seats 0 to 3, the inner strips in front of them, their side areas, the
// centre and the whole board.
extern const std::array<MahjongRegion, 14> MahjongTableRegions;

uint8_t FindTableRegionAt(int32_t x, int32_t y);
bool RangesOverlap(int32_t a1, int32_t b1, int32_t a2, int32_t b2);
bool PieceOverlapsRect(MahjongPoint position, int32_t direction, const MahjongRegion& rect);
bool PieceInsideRect(MahjongPoint position, int32_t direction, const MahjongRegion& rect);

// Where a tile stands among the regions for a seat: in that seat's own edge strip, in another
// seat's (where nobody else may touch or put it), or anywhere else.
enum class MahjongRegionClass : uint8_t { Open = 0, OwnStrip = 1, ForeignStrip = 6 };
MahjongRegionClass ClassifyTilePlace(int32_t seat, int32_t direction, MahjongPoint position);

// The level a tile would rest at there, the tile ignoreTile not counted.
uint8_t GetStackHeight(const MahjongGame& game, int32_t ignoreTile, int32_t direction, MahjongPoint position);
bool IsTileRestingPlaceValid(const MahjongGame& game, int32_t seat, int32_t direction, MahjongPoint position,
                             int32_t tile);
bool CanPlaceTileAt(int32_t seat, int32_t direction, MahjongPoint position);
bool IsTileMoveValid(const MahjongGame& game, int32_t seat, int32_t oldDirection, MahjongPoint oldPosition,
                     int32_t newDirection, MahjongPoint newPosition, int32_t tile);
// Moves a tile out of another seat's edge strip to the nearest side where it may lie.
bool PushTileOutOfForeignStrip(const MahjongGame& game, int32_t seat, int32_t direction,
                               MahjongPoint& position, int32_t tile);
// Rounds toward zero onto the grid and keeps the piece on the board; z becomes 0.
void SnapAndClampPiece(int32_t direction, int32_t width, int32_t height, int32_t gridX, int32_t gridY,
                       MahjongPoint& position);
// The place a dropped, dragged or turned tile comes to rest, when it may rest anywhere near.
bool PlaceTile(const MahjongGame& game, int32_t seat, int32_t direction, MahjongPoint& position,
               int32_t tile);
