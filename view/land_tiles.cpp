/*
 * Works out what a land tile needs for drawing and then draws it, as a flat diamond or as two
 * textured triangles. Shading and bounds are stored in the tile, and the draw functions only read
 * them, so both must be computed first and again when the heights they came from change. World
 * pixels become view pixels by subtracting the view's top-left corner. The four corners are
 * numbered 0 top, 1 right, 2 bottom and 3 left, and all the arrays here follow that order.
 */
#include "view/land_tiles.h"

#include "resources/def_tables.h"
#include "resources/tile_data.h"
#include "view/art_lookup.h"
#include "view/land_rasteriser.h"
#include "view/world_view_frame.h"
#include "world/land_tiles.h"
#include "world/player_mobile.h"
#include "world/terrain_services.h"
#include "world/update_range.h"
#include "world/world_model.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr uint16_t NeverDrawnLand = 2;
constexpr int32_t TextureIdLimit = 4096;

struct Vector {
    int32_t a = 0, b = 0, c = 0;
};

// Grows to the right on screen, 22 pixels a step. The map width is added because x - y alone is
// negative wherever y is larger than x.
int32_t ScreenColumnKey(const WorldObject& tile) {
    return tile.x - tile.y + TerrainMapSize().width;
}

int32_t ScreenRowKey(const WorldObject& tile) {
    return tile.x + tile.y;
}

// Returns the id unchanged when the table is absent or has no entry for it.
uint16_t Converted(DefTableSlot slot, uint16_t landId) {
    const DefTable* table = DefTables::Get(slot);
    return table != nullptr && table->Find(landId) != nullptr ? table->Lookup(landId, 0) : landId;
}

bool DrawsGrey(const WorldObject& tile) {
    const PlayerMobile* player = ThePlayer();
    return (player != nullptr && player->IsGhost()) || (IsColorOutOfRange() && !tile.IsInUpdateRange());
}

// The face normal of a cell: the sum of its two triangles' normals halved, whichever way it is split.
Vector FaceNormal(int32_t x, int32_t y) {
    const std::array<int32_t, 4> h = GetLandCornerHeights(x, y);
    return {22 * 4 * (h[3] - h[1]), 22 * 4 * (h[0] - h[2]), 968};
}

// Averages the four cells that meet at one corner, so tiles sharing that corner get the same light
// and no edge shows. left and top are 0 or 1 and pick a 2 x 2 block of the 3 x 3 faces.
int32_t CornerLight(const std::array<Vector, 9>& faces, int32_t left, int32_t top) {
    Vector sum;
    for (int32_t dy = 0; dy < 2; ++dy) {
        for (int32_t dx = 0; dx < 2; ++dx) {
            const Vector& face = faces[static_cast<size_t>((top + dy) * 3 + left + dx)];
            sum.a += face.a;
            sum.b += face.b;
            sum.c += face.c;
        }
    }
    sum = {sum.a >> 2, sum.b >> 2, sum.c >> 2};
    // Scales the average to a length of 256. The length is never zero, as the third part of each
    // face is 968.
    const double scale =
        256.0 / std::sqrt(static_cast<double>(sum.a) * sum.a + static_cast<double>(sum.b) * sum.b +
                          static_cast<double>(sum.c) * sum.c);
    const auto a = static_cast<int32_t>(sum.a * scale);
    const auto b = static_cast<int32_t>(sum.b * scale);
    const auto c = static_cast<int32_t>(sum.c * scale);
    // Level ground comes out as 5. Where the left corners stand 10 above the right ones in all
    // four cells, the sum gives 21 and is cut to 15.
    return std::clamp((100 * a - 30 * b + 23 * c) / 1000, 0, 15);
}

} // namespace

void ComputeStretchedLandShading(StretchedLandTile& tile) {
    const std::array<int32_t, 4>& z = tile.cornerHeights;
    // Each height unit lifts a corner by 4 pixels and the bottom corner lies 44 pixels below the
    // top one, so a difference of 11 brings it level with the top or above it.
    tile.backFacing = z[2] >= z[0] + 11;
    // Face normals of the 3 x 3 cells around the tile, row by row from the cell above-left.
    std::array<Vector, 9> faces;
    for (int32_t dy = 0; dy < 3; ++dy) {
        for (int32_t dx = 0; dx < 3; ++dx) {
            faces[static_cast<size_t>(dy * 3 + dx)] = FaceNormal(tile.x + dx - 1, tile.y + dy - 1);
        }
    }
    tile.vertexLight = {CornerLight(faces, 0, 0), CornerLight(faces, 1, 0), CornerLight(faces, 1, 1),
                        CornerLight(faces, 0, 1)};
    const bool splitAlong02 = IsSecondDiagonalSteeper(z);
    if (splitAlong02) {
        tile.triangles = {{{0, 1, 2}, {2, 3, 0}}};
    } else {
        tile.triangles = {{{0, 1, 3}, {1, 2, 3}}};
    }
    // The first triangle holds corners 0 and 1 and the second 2 and 3 under either split; only the
    // third corner depends on the diagonal. The terrain cut compares these highest corners when
    // the tile is drawn.
    uint8_t first = 0;
    if (z[1] > z[first]) {
        first = 1;
    }
    const uint8_t firstThird = splitAlong02 ? 2 : 3;
    if (z[firstThird] > z[first]) {
        first = firstThird;
    }
    uint8_t second = 2;
    if (z[3] > z[second]) {
        second = 3;
    }
    const uint8_t secondThird = splitAlong02 ? 0 : 1;
    if (z[secondThird] > z[second]) {
        second = secondThird;
    }
    tile.highestCorner = {first, second};
}

void ComputeLandTileBounds(LandTile& tile) {
    // The column key marks the middle of the diamond, so the left side is 22 pixels before it. A z
    // of 5 raises the tile by 20 pixels.
    const int32_t left = 22 * ScreenColumnKey(tile) - 22;
    const int32_t top = 22 * ScreenRowKey(tile) - 4 * tile.z;
    tile.bounds = {left, top, left + 44, top + 44};
}

void ComputeStretchedLandTileBounds(StretchedLandTile& tile) {
    const int32_t left = 22 * ScreenColumnKey(tile) - 22;
    const int32_t r = 22 * ScreenRowKey(tile);
    const std::array<int32_t, 4>& z = tile.cornerHeights;
    // Any corner can be the highest or lowest on screen once heights differ. With z = 0, 20, 0, 0
    // the right corner lands at r - 58, above the top corner at r.
    const std::array<int32_t, 4> rows = {r - 4 * z[0], r - 4 * z[1] + 22, r - 4 * z[2] + 44,
                                         r - 4 * z[3] + 22};
    tile.bounds = {left, *std::min_element(rows.begin(), rows.end()), left + 44,
                   *std::max_element(rows.begin(), rows.end())};
}

void DrawLandTile(const Painter& painter, const LandTile& tile, const Rect& clip) {
    const uint16_t landId = Converted(DefTableSlot::Art, tile.graphic);
    if (landId == NeverDrawnLand) {
        return;
    }
    const int32_t x = tile.bounds.left - ViewTopLeft().x;
    const int32_t y = tile.bounds.top - ViewTopLeft().y;
    if (DrawsGrey(tile)) {
        DrawFlatLandTileGrey(painter, landId, x, y, clip);
    } else {
        DrawFlatLandTile(painter, landId, x, y, clip);
    }
}

void DrawStretchedLandTile(const Painter& painter, const StretchedLandTile& tile, const Rect& clip) {
    const uint16_t landId = Converted(DefTableSlot::TextureError, tile.graphic);
    // The id is checked after conversion, because a converted id also indexes LandTileData below.
    if (tile.backFacing || landId == NeverDrawnLand || landId >= TileCount) {
        return;
    }
    const int32_t textureId = LandTileData[landId].textureId;
    if (textureId == 0 || textureId >= TextureIdLimit) {
        return;
    }
    const Texture* texture = GetTexture(textureId);
    if (texture == nullptr) {
        return;
    }
    const int32_t left = tile.bounds.left - ViewTopLeft().x;
    const int32_t row = 22 * ScreenRowKey(tile) - ViewTopLeft().y;
    const std::array<int32_t, 4>& z = tile.cornerHeights;
    // The corners reach slightly past the 44-pixel bounds, to left + 46 and row + 45, so
    // neighbouring tiles overlap rather than show a seam.
    std::array<TriangleVertex, 4> corners = {{{left + 22, row - 4 * z[0] - 1, 1},
                                              {left + 46, row - 4 * z[1] + 22, 2},
                                              {left + 23, row - 4 * z[2] + 45, 3},
                                              {left, row - 4 * z[3] + 22, 4}}};
    const bool grey = DrawsGrey(tile);
    const Painter target = painter.ClippedTo(clip);
    const int32_t sizeValue = texture->rowShift == 6 ? 0 : 1;
    // Reads the corners by reference at each call, so a corner moved between two calls affects
    // only the later triangle.
    const auto drawTriangle = [&](int triangle) {
        const auto& at = tile.triangles[static_cast<size_t>(triangle)];
        const std::array<TriangleVertex, 3> vertices = {corners[at[0]], corners[at[1]], corners[at[2]]};
        const std::array<int32_t, 3> lights = {tile.vertexLight[at[0]], tile.vertexLight[at[1]],
                                               tile.vertexLight[at[2]]};
        if (grey) {
            DrawTexturedTriangleGrey(target, texture->pixels, sizeValue, vertices, lights, clip);
        } else {
            DrawTexturedTriangle(target, texture->pixels, sizeValue, vertices, lights, clip);
        }
    };
    if (TheWorldViewFrame().terrainCut.on) {
        for (int triangle = 0; triangle < 2; ++triangle) {
            // Each half is judged by itself: when split from corner 1 to 3, with corner 2 at 30,
            // the others at 0 and the cut at 20, the first triangle is drawn and the second is
            // not.
            if (z[tile.highestCorner[static_cast<size_t>(triangle)]] <=
                TheWorldViewFrame().terrainCut.height) {
                drawTriangle(triangle);
            }
        }
        return;
    }
    // Three level corners and a left one more than 20 higher make a steep sliver. The second
    // triangle is then drawn with the top corner one pixel to the right, which matters only when
    // the split runs from corner 0 to 2.
    if (z[0] == z[1] && z[1] == z[2] && z[3] - z[0] > 20) {
        drawTriangle(0);
        corners[0].x += 1;
        drawTriangle(1);
        return;
    }
    drawTriangle(0);
    drawTriangle(1);
}
