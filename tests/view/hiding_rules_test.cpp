/*
 * Objects in the world view decide through IsHidden whether they are drawn, and small scenes
 * around the player check the answer. RecomputeRoofClipHeight looks at the roof over the player,
 * stores a height in the shared roof clip and settles which foliage hides; IsHidden then weighs
 * that clip, the tile flags and the terrain cut of the view frame. A change to the roof or foliage
 * therefore shows only after a recompute, while the floors above a mobile count as soon as they
 * change. The clip and the frame are global, so tests set them by hand where a rule is to be seen
 * alone.
 */
#include "tests/view/view_fixture.h"
#include "view/hiding_rules.h"
#include "view/world_view_frame.h"

#include <memory>

namespace {

constexpr uint32_t WallFlag = 0x10;
constexpr uint32_t SurfaceFlag = 0x200;
constexpr uint32_t NeverShownFlag = 0x10000;
constexpr uint32_t FoliageFlag = 0x20000;
constexpr uint32_t RoofFlag = 0x10000000;

constexpr uint16_t RoofPiece = 0x0400;
constexpr uint16_t SurfaceRoof = 0x0401;
constexpr uint16_t WallRoof = 0x0402;
constexpr uint16_t Floor = 0x0403;
constexpr uint16_t Hidden = 0x0404;
// DescribeTiles gives this graphic no flags, so its height and place alone decide whether it
// shows.
constexpr uint16_t Plain = 0x0405;
constexpr uint16_t Canopy = 0x0406;

class Hiding : public ViewFixture {
  protected:
    void SetUp() override {
        ViewFixture::SetUp();
        DescribeTiles();
    }
    static void DescribeTiles() {
        StaticTileData[RoofPiece].flags = RoofFlag;
        StaticTileData[SurfaceRoof].flags = RoofFlag | SurfaceFlag;
        StaticTileData[WallRoof].flags = RoofFlag | WallFlag;
        StaticTileData[Floor].flags = SurfaceFlag;
        StaticTileData[Hidden].flags = NeverShownFlag;
        StaticTileData[Canopy].flags = FoliageFlag;
        // These four belong to the plant test; they are real foliage graphics because the pieces
        // of a plant are matched by graphic number.
        for (const int32_t graphic : {3397, 3398, 3399, 3400}) {
            StaticTileData[static_cast<size_t>(graphic)].flags = FoliageFlag;
        }
    }

    // The world model owns the player. The returned pointer is dead once the player is reset or
    // another one is placed.
    static PlayerMobile* PlacePlayer(int32_t x, int32_t y, int32_t z) {
        TheWorldModel().player = std::make_unique<PlayerMobile>(1, 400, 0);
        PlayerMobile* player = ThePlayer();
        player->x = static_cast<int16_t>(x);
        player->y = static_cast<int16_t>(y);
        player->z = static_cast<int16_t>(z);
        player->AddToGrid();
        return player;
    }
    static StaticObject* Place(uint16_t graphic, int32_t x, int32_t y, int32_t z) {
        StaticObject* object = NewStaticObject(graphic);
        object->PlaceAt(x, y, z);
        return object;
    }
    static Mobile* PlaceMobile(int32_t x, int32_t y, int32_t z) {
        // The serial is built from the cell so that mobiles on neighbouring cells differ. Cells
        // such as (x, y) and (x + 1, y - 7) would share one.
        auto* mobile = new Mobile(0x200 + static_cast<uint32_t>(x * 7 + y), 400, 0);
        mobile->x = static_cast<int16_t>(x);
        mobile->y = static_cast<int16_t>(y);
        mobile->z = static_cast<int16_t>(z);
        mobile->AddToGrid();
        return mobile;
    }
};

TEST_F(Hiding, TheRoofClipFollowsTheRoofOverThePlayer) {
    struct Piece {
        uint16_t graphic;
        int32_t dx, dy, z;
    };
    struct Case {
        const char* scene;
        int32_t playerZ;
        std::vector<Piece> pieces;
        // The clip is the raw height raised to at least 16 above the player. A floor at 15 over a
        // player at 0 gives raw 15 and clip 16; a roof at 25 over a player at 10 gives 25 and 26.
        int32_t clip;
        int32_t raw;
    };
    // A roof counts from 15 above the player, so 14 over a player at 0 is ignored. Straight
    // overhead a piece needs the surface flag; a plain roof piece counts on the cell diagonally in
    // front. In the joined scene the heights 20, 22 and 17 differ by 2 and 5, so they form one
    // roof whose lowest piece, 17, sets the clip.
    const Case cases[] = {
        {"no roof", 0, {}, 127, 127},
        // Joined pieces each within 6 of the one before: the lowest of them; a piece across a gap
        // and one too far above its neighbour are not part of it.
        {"joined roof in front",
         0,
         {{RoofPiece, 1, 1, 20},
          {RoofPiece, 2, 1, 22},
          {RoofPiece, 3, 1, 17},
          {RoofPiece, 5, 1, 10},
          {RoofPiece, 1, 2, 30}},
         17,
         17},
        {"roof below the player's head", 0, {{RoofPiece, 1, 1, 14}}, 127, 127},
        {"surface roof overhead", 0, {{SurfaceRoof, 0, 0, 20}}, 20, 20},
        {"plain roof overhead", 0, {{RoofPiece, 0, 0, 20}}, 127, 127},
        {"floor overhead", 0, {{Floor, 0, 0, 15}}, 16, 15},
        {"roof just above, raised to the player", 10, {{RoofPiece, 1, 1, 25}}, 26, 25},
        {"canopy overhead", 0, {{Canopy, 0, 0, 20}}, 127, 127},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        Fresh(Width, Height);
        // The tile flags are written again after Fresh, as SetUp does after the base fixture, so
        // that every scene starts with the same descriptions.
        DescribeTiles();
        TheRoofClip() = {};
        PlacePlayer(CentreX, CentreY, c.playerZ);
        for (const Piece& piece : c.pieces) {
            Place(piece.graphic, CentreX + piece.dx, CentreY + piece.dy, piece.z);
        }
        RecomputeRoofClipHeight();
        EXPECT_EQ(TheRoofClip().clip, c.clip);
        EXPECT_EQ(TheRoofClip().raw, c.raw);
    }
}

// The first recompute lowers the clip from none to 20 and asks for a redraw; the second finds 20
// again and must not, or each recompute would cost a whole frame.
TEST_F(Hiding, AChangedClipAsksForOneFullRedraw) {
    PlacePlayer(CentreX, CentreY, 0);
    Place(RoofPiece, CentreX + 1, CentreY + 1, 20);
    TheWorldViewFrame().FullRedrawPending = false;
    RecomputeRoofClipHeight();
    EXPECT_TRUE(TheWorldViewFrame().FullRedrawPending);
    TheWorldViewFrame().FullRedrawPending = false;
    RecomputeRoofClipHeight();
    EXPECT_FALSE(TheWorldViewFrame().FullRedrawPending);
}

// A stale clip of 20 is dropped when there is no player, but without asking for a redraw, unlike a
// change made with a player present.
TEST_F(Hiding, WithoutAPlacedPlayerThereIsNoClip) {
    TheRoofClip() = {20, 20, false};
    TheWorldViewFrame().FullRedrawPending = false;
    RecomputeRoofClipHeight();
    EXPECT_EQ(TheRoofClip().clip, NoRoofClip);
    EXPECT_EQ(TheRoofClip().raw, NoRoofClip);
    EXPECT_FALSE(TheWorldViewFrame().FullRedrawPending);
}

// An ordinary static hides from the clip height upwards: 19 shows under a clip of 20 and 20 does
// not. A roof hides under any clip, however low it lies, unless it is also a wall, which is
// treated by height. A roof that is part of a house hides from the clip less 3, so 17 is the first
// height to go.
TEST_F(Hiding, StaticsHideByClipRoofAndFlags) {
    struct Case {
        const char* what;
        uint16_t graphic;
        int32_t z;
        int32_t clip;
        bool multi;
        bool hidden;
    };
    const Case cases[] = {
        {"plain below the clip", Plain, 19, 20, false, false},
        {"plain at the clip", Plain, 20, 20, false, true},
        {"roof while a clip holds", RoofPiece, 0, 60, false, true},
        {"roof without a clip", RoofPiece, 40, 127, false, false},
        {"roof that is a wall", WallRoof, 10, 20, false, false},
        {"house roof below the clip less 3", RoofPiece, 16, 20, true, false},
        {"house roof at the clip less 3", RoofPiece, 17, 20, true, true},
        {"never shown", Hidden, 0, 127, false, true},
    };
    PlacePlayer(CentreX, CentreY, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StaticObject* object = Place(c.graphic, CentreX + 2, CentreY, c.z);
        if (c.multi) {
            object->multiComponentFlags = 1;
        }
        TheRoofClip().clip = c.clip;
        EXPECT_EQ(object->IsHidden(), c.hidden);
        object->RemoveFromGrid();
        // An object outside the grid counts as hidden, whatever its flags and height say.
        EXPECT_TRUE(object->IsHidden());
    }
    TheRoofClip().clip = NoRoofClip;
    StaticObject* plain = Place(Plain, CentreX - 2, CentreY, 0);
    EXPECT_FALSE(plain->IsHidden());
    // The same object was visible a moment ago, so the missing player is the only cause: without
    // one nothing is shown.
    TheWorldModel().player.reset();
    EXPECT_TRUE(plain->IsHidden());
}

// With land, static and mobile all at 20, a cut at 20 takes only the static, as land and mobiles
// hide when they are above the cut and not level with it. At 19 they go too.
TEST_F(Hiding, TheTerrainCutHidesAStaticOnItsLandButNotAMobile) {
    PlacePlayer(CentreX, CentreY, 0);
    LandTile* land = PlaceLand(3, CentreX + 2, CentreY, 20);
    StaticObject* object = Place(Plain, CentreX + 2, CentreY, 20);
    Mobile* mobile = PlaceMobile(CentreX + 2, CentreY, 20);
    EXPECT_FALSE(land->IsHidden());
    EXPECT_FALSE(object->IsHidden());
    TheWorldViewFrame().terrainCut = {true, 20};
    EXPECT_FALSE(land->IsHidden());
    EXPECT_TRUE(object->IsHidden());
    EXPECT_FALSE(mobile->IsHidden());
    TheWorldViewFrame().terrainCut = {true, 19};
    EXPECT_TRUE(land->IsHidden());
    EXPECT_TRUE(mobile->IsHidden());
}

TEST_F(Hiding, AMobileUnderAWholeFloorIsHiddenButNotAtItsEdge) {
    PlacePlayer(CentreX - 5, CentreY - 5, 0);
    Mobile* mobile = PlaceMobile(CentreX, CentreY, 0);
    // All five cells must be covered for the mobile to count as indoors; the last one is removed
    // below to make an edge.
    const std::pair<int32_t, int32_t> cells[] = {{0, 0}, {1, 1}, {1, 0}, {0, 1}, {2, 2}};
    std::vector<StaticObject*> floors;
    for (const auto& [dx, dy] : cells) {
        floors.push_back(Place(Floor, CentreX + dx, CentreY + dy, 20));
    }
    EXPECT_TRUE(mobile->IsHidden());
    floors.back()->RemoveFromGrid();
    EXPECT_FALSE(mobile->IsHidden());
    // A floor at 19 does not close the gap that the one at 20 left, but a roof piece at 30 on the
    // same cell does.
    Place(Floor, CentreX + 2, CentreY + 2, 19);
    EXPECT_FALSE(mobile->IsHidden());
    Place(RoofPiece, CentreX + 2, CentreY + 2, 30);
    EXPECT_TRUE(mobile->IsHidden());
}

TEST_F(Hiding, ACanopyInFrontOfThePlayerHidesAndOneBehindDoesNot) {
    PlayerMobile* player = PlacePlayer(CentreX, CentreY, 0);
    StaticObject* front = Place(Canopy, CentreX + 1, CentreY, 0);
    StaticObject* behind = Place(Canopy, CentreX - 1, CentreY, 0);
    StaticObject* away = Place(Canopy, CentreX + 6, CentreY + 6, 0);
    // The player's rectangle is made to enclose the front canopy, and the one behind gets the same
    // bounds. Only their cells then tell the two apart. The third is in front as well, but far
    // down the screen and clear of the player.
    player->bounds = {front->bounds.left - 10, front->bounds.top - 10, front->bounds.right + 10,
                      front->bounds.bottom};
    behind->bounds = front->bounds;
    EXPECT_FALSE(front->IsHidden());
    RecomputeRoofClipHeight();
    EXPECT_TRUE(front->IsHidden());
    EXPECT_FALSE(behind->IsHidden());
    EXPECT_FALSE(away->IsHidden());
}

TEST_F(Hiding, PiecesOfOnePlantHideTogether) {
    PlayerMobile* player = PlacePlayer(CentreX, CentreY, 0);
    // One plant laid out along a screen row: its pieces' graphics differ as their cells do.
    StaticObject* near = Place(3397, CentreX + 1, CentreY + 1, 0);
    StaticObject* far = Place(3399, CentreX + 3, CentreY - 1, 0);
    // Along the row the graphic must rise with x. From 3397 at x + 1 to 3399 at x + 3 both grow by
    // 2, so those are one plant; at x + 2 it would need 3398, so 3400 belongs to another.
    StaticObject* stranger = Place(3400, CentreX + 2, CentreY, 0);
    // The player covers the near piece only, so the far one can hide only through its plant.
    player->bounds = {near->bounds.left, near->bounds.top, near->bounds.right, near->bounds.bottom};
    RecomputeRoofClipHeight();
    EXPECT_TRUE(near->IsHidden());
    EXPECT_TRUE(far->IsHidden());
    EXPECT_FALSE(stranger->IsHidden());
}

// Both ends of a range belong to it: 3397 and 3404 are in range 0, and 3405 opens range 1.
// Graphics outside the ranges give -1.
TEST_F(Hiding, FoliageRangesAndRaisedRoofGraphics) {
    EXPECT_EQ(FoliageRangeOf(3396), -1);
    EXPECT_EQ(FoliageRangeOf(3397), 0);
    EXPECT_EQ(FoliageRangeOf(3404), 0);
    EXPECT_EQ(FoliageRangeOf(3405), 1);
    EXPECT_EQ(FoliageRangeOf(3472), 7);
    EXPECT_EQ(FoliageRangeOf(4807), 8);
    EXPECT_EQ(FoliageRangeOf(4808), -1);
    EXPECT_TRUE(IsRaisedRoofGraphic(1436));
    EXPECT_TRUE(IsRaisedRoofGraphic(10447));
    EXPECT_FALSE(IsRaisedRoofGraphic(1437));
}

} // namespace
