#include "view_art_fixture.h"

#include "resources/tile_data.h"
#include "testkit/animation_writer.h"
#include "view/land_tiles.h"
#include "world/land_tiles.h"

namespace {

constexpr int32_t TextureIndex = 9;
constexpr int32_t TextureData = 10;
constexpr uint16_t TexturedLand = 3;

class StretchedLandTest : public ViewArtFixture {
  protected:
    void SetUp() override {
        ViewArtFixture::SetUp();
        savedTexture = LandTileData[TexturedLand].textureId;
        LandTileData[TexturedLand].textureId = 7;
        testkit::IndexWriter textures;
        const std::vector<uint16_t> pixels(64 * 64, colour);
        textures.Add(7, testkit::EncodeTexture(64, pixels), 0);
        Install(textures, TextureIndex, TextureData);
    }
    void TearDown() override {
        LandTileData[TexturedLand].textureId = savedTexture;
        ViewArtFixture::TearDown();
    }

    // A tile at map (x, y) whose view places its top corner near the middle of the small view.
    void Prepare(StretchedLandTile& tile, const std::array<int32_t, 4>& corners) {
        tile.graphic = TexturedLand;
        tile.x = 10;
        tile.y = 10;
        tile.cornerHeights = corners;
        ComputeStretchedLandShading(tile);
        ComputeStretchedLandTileBounds(tile);
        ViewTopLeft = {tile.bounds.left - 20, 22 * 20 - 30};
    }
    int DrawnPixels() const {
        int drawn = 0;
        for (uint16_t pixel : view) {
            drawn += pixel != Untouched ? 1 : 0;
        }
        return drawn;
    }

    static constexpr uint16_t colour = (16 << 10) | (16 << 5) | 16;
    uint16_t savedTexture = 0;
};

TEST_F(StretchedLandTest, ALevelTileAmongLevelNeighboursIsLitFiveAtEveryCorner) {
    StretchedLandTile tile;
    Prepare(tile, {0, 0, 0, 0});
    EXPECT_EQ(tile.vertexLight, (std::array<int32_t, 4>{5, 5, 5, 5}));
    EXPECT_FALSE(tile.backFacing);
    DrawStretchedLandTile(tile, {0, 0, Width, Height});
    EXPECT_GT(DrawnPixels(), 800);
    for (uint16_t pixel : view) {
        if (pixel != Untouched) {
            ASSERT_EQ(pixel, (13 << 10) | (13 << 5) | 13) << "16 at 27/32";
        }
    }
}

TEST_F(StretchedLandTest, SplitHighestCornersAndBackFacingFollowTheCornerHeights) {
    struct Case {
        std::array<int32_t, 4> corners;
        std::array<std::array<uint8_t, 3>, 2> triangles;
        std::array<uint8_t, 2> highest;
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
    DrawStretchedLandTile(away, {0, 0, Width, Height});
    StretchedLandTile two;
    Prepare(two, {0, 0, 0, 0});
    two.graphic = 2;
    DrawStretchedLandTile(two, {0, 0, Width, Height});
    StretchedLandTile bare;
    Prepare(bare, {0, 0, 0, 0});
    bare.graphic = TexturedLand + 1;
    DrawStretchedLandTile(bare, {0, 0, Width, Height});
    EXPECT_EQ(DrawnPixels(), 0);
}

TEST_F(StretchedLandTest, TheTerrainCutLeavesOutTheTriangleWhoseHighestCornerIsAboveIt) {
    StretchedLandTile tile;
    Prepare(tile, {0, 8, 0, 0});
    DrawStretchedLandTile(tile, {0, 0, Width, Height});
    const int both = DrawnPixels();
    ClearView();
    TerrainCut = {true, 4};
    DrawStretchedLandTile(tile, {0, 0, Width, Height});
    const int lower = DrawnPixels();
    EXPECT_GT(lower, 100);
    EXPECT_LT(lower, both - 100);
}

TEST_F(StretchedLandTest, BoundsSpanTheCornerRows) {
    StretchedLandTile tile;
    Prepare(tile, {2, -3, 5, 0});
    const int32_t r = 22 * 20;
    EXPECT_EQ(tile.bounds.top, std::min({r - 8, r + 12 + 22, r - 20 + 44, r + 22}));
    EXPECT_EQ(tile.bounds.bottom, std::max({r - 8, r + 12 + 22, r - 20 + 44, r + 22}));
    EXPECT_EQ(tile.bounds.right - tile.bounds.left, 44);
    LandTile flat;
    flat.x = 10;
    flat.y = 10;
    flat.z = 3;
    ComputeLandTileBounds(flat);
    EXPECT_EQ(flat.bounds.left, tile.bounds.left);
    EXPECT_EQ(flat.bounds.top, r - 12);
    EXPECT_EQ(flat.bounds.bottom, r - 12 + 44);
}

} // namespace
