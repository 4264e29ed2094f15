/*
 * Checks how land tiles are shaded, measured and drawn, both stretched over four corner heights
 * and flat. For a stretched tile the order matters: the corner heights are set, shading and bounds
 * are computed from them, the view is placed from the bounds, and only then is the tile drawn.
 * Corners are numbered 0 top, 1 right, 2 bottom, 3 left, and one unit of height lifts a corner by
 * 4 pixels. The draws also depend on shared state, namely the land tile data, the view's top left,
 * the terrain cut and the out-of-range colouring.
 */
#include "tests/view/view_art_fixture.h"

#include "gfx/grey_ramp.h"
#include "resources/tile_data.h"
#include "testkit/animation_writer.h"
#include "testkit/land_art_writer.h"
#include "view/land_rasteriser.h"
#include "view/land_tiles.h"
#include "view/world_view_frame.h"
#include "world/land_tiles.h"
#include "world/update_range.h"

namespace {

constexpr int32_t TextureIndex = 9;
constexpr int32_t TextureData = 10;
constexpr uint16_t TexturedLand = 3;

// Gives land 3 a plain 64 x 64 texture under id 7, so differences in the drawn colour come from
// light alone.
class StretchedLandTest : public ViewArtFixture {
  protected:
    void SetUp() override {
        ViewArtFixture::SetUp();
        LandTileData[TexturedLand].textureId = 7;
        testkit::IndexWriter textures;
        const std::vector<uint16_t> pixels(64 * 64, colour);
        textures.Add(7, testkit::EncodeTexture(64, pixels), 0);
        Install(textures, TextureIndex, TextureData);
    }

    // A tile at map (x, y) whose view places its top corner near the middle of the small view.
    void Prepare(StretchedLandTile& tile, const std::array<int32_t, 4>& corners) {
        tile.graphic = TexturedLand;
        tile.x = 10;
        tile.y = 10;
        tile.cornerHeights = corners;
        // Shading and bounds read the corner heights, so both come after the assignment above.
        ComputeStretchedLandShading(tile);
        ComputeStretchedLandTileBounds(tile);
        // The column follows the bounds, which puts the tile's left edge at view column 20. The
        // row is fixed instead: a tile at 10, 10 with height 0 has its top corner at 22 * 20 =
        // 440, shown at row 30, and raised corners move against that row and not the view.
        SetViewTopLeft(tile.bounds.left - 20, 22 * 20 - 30);
    }
    int DrawnPixels() const {
        int drawn = 0;
        for (uint16_t pixel : view) {
            drawn += pixel != Untouched ? 1 : 0;
        }
        return drawn;
    }

    static constexpr uint16_t colour = (16 << 10) | (16 << 5) | 16;
};

TEST_F(StretchedLandTest, ALevelTileAmongLevelNeighboursIsLitFiveAtEveryCorner) {
    StretchedLandTile tile;
    Prepare(tile, {0, 0, 0, 0});
    EXPECT_EQ(tile.vertexLight, (std::array<int32_t, 4>{5, 5, 5, 5}));
    EXPECT_FALSE(tile.backFacing);
    DrawStretchedLandTile(ViewPainter(), tile, {0, 0, Width, Height});
    EXPECT_GT(DrawnPixels(), 800);
    for (uint16_t pixel : view) {
        if (pixel != Untouched) {
            ASSERT_EQ(pixel, (13 << 10) | (13 << 5) | 13) << "16 at 27/32";
        }
    }
}

// The two triangles share the diagonal whose ends have equal heights in these cases, and a level
// tile takes 0-2. The highest corner is kept per triangle; on a tie the first triangle gives 0 and
// the second gives 2, even for {6, 0, 0, 0}, where the second triangle lists corner 1 first.
TEST_F(StretchedLandTest, SplitHighestCornersAndBackFacingFollowTheCornerHeights) {
    struct Case {
        std::array<int32_t, 4> corners;
        std::array<std::array<uint8_t, 3>, 2> triangles;
        std::array<uint8_t, 2> highest;
        // The bottom corner normally lies 44 pixels below the top one. Raised by 11 it moves up 44
        // and reaches the top's row, so the tile faces away; raised by 10 it still lies 4 pixels
        // lower.
        bool backFacing;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, {{{0, 1, 2}, {2, 3, 0}}}, {0, 2}, false},  // level: 0-2 diagonal, first met wins
        {{0, 8, 0, 0}, {{{0, 1, 2}, {2, 3, 0}}}, {1, 2}, false},  // right corner raised
        {{6, 0, 0, 0}, {{{0, 1, 3}, {1, 2, 3}}}, {0, 2}, false},  // top raised: 1-3 diagonal
        {{0, 0, 11, 0}, {{{0, 1, 3}, {1, 2, 3}}}, {0, 2}, true},  // bottom 11 above the top
        {{0, 0, 10, 0}, {{{0, 1, 3}, {1, 2, 3}}}, {0, 2}, false}, // one short of facing away
        {{0, 0, 0, 21}, {{{0, 1, 2}, {2, 3, 0}}}, {0, 3}, false}, // left corner raised
    };
    for (const Case& c : cases) {
        StretchedLandTile tile;
        Prepare(tile, c.corners);
        EXPECT_EQ(tile.triangles, c.triangles)
            << c.corners[0] << c.corners[1] << c.corners[2] << c.corners[3];
        EXPECT_EQ(tile.highestCorner, c.highest)
            << c.corners[0] << c.corners[1] << c.corners[2] << c.corners[3];
        EXPECT_EQ(tile.backFacing, c.backFacing)
            << c.corners[0] << c.corners[1] << c.corners[2] << c.corners[3];
    }
}

TEST_F(StretchedLandTest, BackFacingTilesLandTwoAndUntexturedLandDrawNothing) {
    StretchedLandTile away;
    Prepare(away, {0, 0, 11, 0});
    DrawStretchedLandTile(ViewPainter(), away, {0, 0, Width, Height});
    StretchedLandTile two;
    Prepare(two, {0, 0, 0, 0});
    // Changed after Prepare, which sets the graphic itself. The tile is otherwise one that draws,
    // so the graphic alone must stop it.
    two.graphic = 2;
    DrawStretchedLandTile(ViewPainter(), two, {0, 0, Width, Height});
    StretchedLandTile bare;
    Prepare(bare, {0, 0, 0, 0});
    bare.graphic = TexturedLand + 1;
    DrawStretchedLandTile(ViewPainter(), bare, {0, 0, Width, Height});
    // One count serves all three tiles, since the view is not cleared between them.
    EXPECT_EQ(DrawnPixels(), 0);
}

TEST_F(StretchedLandTest, TheTerrainCutLeavesOutTheTriangleWhoseHighestCornerIsAboveIt) {
    StretchedLandTile tile;
    Prepare(tile, {0, 8, 0, 0});
    DrawStretchedLandTile(ViewPainter(), tile, {0, 0, Width, Height});
    const int both = DrawnPixels();
    ClearView();
    // The cut at height 4 lies below the raised right corner at 8, so triangle 0, 1, 2 is left
    // out. Triangle 2, 3, 0 has all its corners at 0 and stays.
    TheWorldViewFrame().terrainCut = {true, 4};
    DrawStretchedLandTile(ViewPainter(), tile, {0, 0, Width, Height});
    const int lower = DrawnPixels();
    EXPECT_GT(lower, 100);
    EXPECT_LT(lower, both - 100);
}

TEST_F(StretchedLandTest, ASteepLeftCornerMovesTheSharedTopVertexOneRightForTheSecondTriangle) {
    StretchedLandTile tile;
    Prepare(tile, {0, 0, 0, 21});
    DrawStretchedLandTile(ViewPainter(), tile, {0, 0, Width, Height});
    const std::vector<uint16_t> drawn = view;
    // The corners in view pixels: the tile's left is 20 and its row 30 (see Prepare).
    const std::array<TriangleVertex, 4> corners = {{{42, 29, 1}, {66, 52, 2}, {43, 75, 3}, {20, 52 - 84, 4}}};
    // Lights have to be listed in the same corner order as the vertices they belong to.
    const auto lights = [&](int a, int b, int c) {
        return std::array<int32_t, 3>{tile.vertexLight[static_cast<size_t>(a)],
                                      tile.vertexLight[static_cast<size_t>(b)],
                                      tile.vertexLight[static_cast<size_t>(c)]};
    };
    const std::vector<uint16_t> texture(64 * 64, colour);
    const Painter target = ViewPainter();
    for (const int shift : {1, 0}) {
        ClearView();
        // Taken afresh in each round, so the shift of 1 does not carry over into the round without
        // it.
        TriangleVertex shared = corners[0];
        DrawTexturedTriangle(target, texture, 0, {corners[0], corners[1], corners[2]}, lights(0, 1, 2),
                             {0, 0, Width, Height});
        shared.x += shift;
        DrawTexturedTriangle(target, texture, 0, {corners[2], corners[3], shared}, lights(2, 3, 0),
                             {0, 0, Width, Height});
        if (shift == 1) {
            EXPECT_EQ(view, drawn);
        } else {
            EXPECT_NE(view, drawn) << "the shift shows";
        }
    }
}

TEST_F(StretchedLandTest, BoundsSpanTheCornerRows) {
    StretchedLandTile tile;
    Prepare(tile, {2, -3, 5, 0});
    const int32_t r = 22 * 20;
    // With r = 440 the corner rows are 432 for the top (height 2), 474 for the right (-3), 464 for
    // the bottom (5) and 462 for the left (0). The bounds run from 432 to 474, so here the right
    // corner and not the bottom one sets the lower end.
    EXPECT_EQ(tile.bounds.top, std::min({r - 8, r + 12 + 22, r - 20 + 44, r + 22}));
    EXPECT_EQ(tile.bounds.bottom, std::max({r - 8, r + 12 + 22, r - 20 + 44, r + 22}));
    EXPECT_EQ(tile.bounds.right - tile.bounds.left, 44);
    LandTile flat;
    flat.x = 10;
    flat.y = 10;
    flat.z = 3;
    ComputeLandTileBounds(flat);
    EXPECT_EQ(flat.bounds.left, tile.bounds.left);
    // Height 3 lifts the flat tile by 12 pixels, and its box stays 44 high.
    EXPECT_EQ(flat.bounds.top, r - 12);
    EXPECT_EQ(flat.bounds.bottom, r - 12 + 44);
}

// Land 2 has art of its own here, so when it is not drawn the cause is its number and not a
// missing record. Land 3 colours each pixel by its column and row in the 44 x 44 box, which shows
// any shift.
class FlatLandTest : public ViewArtFixture {
  protected:
    void SetUp() override {
        ViewArtFixture::SetUp();
        testkit::IndexWriter art;
        art.Add(0, testkit::EncodeLandArt([](int, int) { return uint16_t{0x0001}; }));
        art.Add(2, testkit::EncodeLandArt([](int, int) { return uint16_t{0x0002}; }));
        art.Add(TexturedLand, testkit::EncodeLandArt(
                                  [](int x, int y) { return static_cast<uint16_t>(0x2000 + x + 44 * y); }));
        Install(art, 3, 4);
    }
    void Prepare(LandTile& tile, int16_t x, int16_t y, int16_t z) {
        tile.graphic = TexturedLand;
        tile.x = x;
        tile.y = y;
        tile.z = z;
        ComputeLandTileBounds(tile);
        // Both sides follow the bounds, so the tile's box starts at view pixel 30, 20 whatever its
        // position and height.
        SetViewTopLeft(tile.bounds.left - 30, tile.bounds.top - 20);
    }
};

TEST_F(FlatLandTest, ATileIsDrawnAtItsBoundsLessTheViewsTopLeftAndLandTwoNever) {
    LandTile tile;
    Prepare(tile, 10, 10, 5);
    DrawLandTile(ViewPainter(), tile, {0, 0, Width, Height});
    EXPECT_EQ(At(30 + 21, 20), 0x2000 + 21) << "the top row's first pixel";
    EXPECT_EQ(At(30 + 20, 20), Untouched);
    EXPECT_EQ(At(30 + 1, 20 + 22), 0x2000 + 1 + 44 * 22) << "the lower half starts one pixel in";
    ClearView();
    tile.graphic = 2;
    DrawLandTile(ViewPainter(), tile, {0, 0, Width, Height});
    for (uint16_t pixel : view) {
        ASSERT_EQ(pixel, Untouched);
    }
}

TEST_F(FlatLandTest, TilesOutsideTheUpdateRangeAreGreyWhileOutOfRangeColouringIsOn) {
    LandTile near;
    Prepare(near, 3, 3, 0);
    LandTile far;
    Prepare(far, 100, 100, 0);
    ColorOutOfRangeOn();
    // Preparing the far tile moved the view away, so the near tile must be prepared again before
    // it is drawn.
    Prepare(near, 3, 3, 0);
    DrawLandTile(ViewPainter(), near, {0, 0, Width, Height});
    EXPECT_EQ(At(30 + 21, 21), 0x2000 + 21 + 44);
    ClearView();
    Prepare(far, 100, 100, 0);
    DrawLandTile(ViewPainter(), far, {0, 0, Width, Height});
    EXPECT_EQ(At(30 + 21, 21), GreyRamp[0x2000 + 21 + 44]);
    ClearView();
    ColorOutOfRangeOff();
    // The view still stands at the far tile, so the one thing changed since the grey draw is the
    // colouring switch.
    DrawLandTile(ViewPainter(), far, {0, 0, Width, Height});
    EXPECT_EQ(At(30 + 21, 21), 0x2000 + 21 + 44);
}

} // namespace
