/*
 * Checks what a player sees while designing a house: pieces shown, see-through or left out by
 * floor state, markers on the empty cells of upper floors, a tint on marked pieces and a raised
 * view. The tests start a design with Designing, add pieces at offsets from the house and read the
 * draw modes, markers and colours that result. Several ask the same question twice, once of
 * HouseDesigner and once through the hook that the view or the world calls, so a hook that is not
 * connected shows up. The last test draws the whole scene and compares pixels.
 */
#include "core/call_hook.h"
#include "house/house_designer_gump.h"
#include "resources/hues.h"
#include "tests/house/house_tools_fixture.h"
#include "view/house_customising.h"
#include "world/house_designer_requests.h"

#include <cstring>
#include <map>

namespace {

using namespace housetest;

// Looks at the floor markers through TheHouseDesignDisplay, which holds them by weak handles. A
// handle can outlive its tile, so both helpers pass over empty ones.
class HouseDesignDisplay : public HouseToolsFixture {
  protected:
    // Sums up the live markers by their height in the world. hueByZ keeps the hue of the last
    // marker seen at a height, which is enough where a level has one hue.
    struct MarkerCounts {
        std::map<int32_t, size_t> byZ;
        std::map<int32_t, uint16_t> hueByZ;
        bool onAnEdge = false;
    };
    // The edges compared are the columns at minX and the rows at minY and maxY, all in world
    // coordinates.
    static MarkerCounts Markers(int32_t minX, int32_t minY, int32_t maxY) {
        MarkerCounts counts;
        for (const Weak<HousePreviewTile>& handle : TheHouseDesignDisplay().floorMarkers) {
            const HousePreviewTile* marker = handle.Get();
            if (marker == nullptr) {
                continue;
            }
            ++counts.byZ[marker->z];
            counts.hueByZ[marker->z] = marker->hue;
            counts.onAnEdge = counts.onAnEdge || marker->x == minX || marker->y == minY || marker->y == maxY;
        }
        return counts;
    }
    // Takes world coordinates, unlike Add and PieceAt, which take offsets from the house. A null
    // result means that the cell has no marker.
    static const HousePreviewTile* MarkerAt(int32_t x, int32_t y, int32_t z) {
        for (const Weak<HousePreviewTile>& handle : TheHouseDesignDisplay().floorMarkers) {
            if (handle.Get() != nullptr && handle->x == x && handle->y == y && handle->z == z) {
                return handle.Get();
            }
        }
        return nullptr;
    }
};

constexpr int32_t Level1 = 10;
constexpr int32_t Level2 = 30;

TEST_F(HouseDesignDisplay, EachFloorStateShowsTallAndLowPiecesOfItsLevel) {
    Designing();
    Add(WallPiece, 1, 1, 30);
    Add(FloorPiece, 2, 1, 27);
    // A roof piece counts for the level whose range holds it 3 lower.
    Add(RoofPiece, 3, 1, 25);
    Add(WallPiece, 1, 2, 10);
    // The table below is indexed by floor state: its first column is the look of walls and roofs,
    // its second that of floor pieces.
    const uint8_t N = DrawModes::Normal;
    const uint8_t T = DrawModes::Translucent;
    const uint8_t H = DrawModes::NotDrawn;
    const struct {
        uint8_t tall;
        uint8_t low;
    } looks[] = {{N, N}, {T, N}, {H, N}, {N, T}, {N, H}, {T, T}, {H, H}};
    // The state is cycled at the end of each round, so round n sees state n and the seventh step
    // leads back to 0.
    for (int32_t state = 0; state < 7; ++state) {
        EXPECT_EQ(HouseDesigner::GetFloorState(2), state);
        EXPECT_EQ(PieceAt(WallPiece, 1, 1, 30)->drawMode, looks[state].tall) << state;
        EXPECT_EQ(PieceAt(RoofPiece, 3, 1, 25)->drawMode, looks[state].tall) << state;
        EXPECT_EQ(PieceAt(FloorPiece, 2, 1, 27)->drawMode, looks[state].low) << state;
        EXPECT_EQ(PieceAt(WallPiece, 1, 2, 10)->drawMode, N) << "level 1 keeps its look, state " << state;
        HouseDesigner::CycleFloorState(2);
    }
    EXPECT_EQ(HouseDesigner::GetFloorState(2), 0) << "after 6 comes 0 again";
    EXPECT_EQ(PieceAt(WallPiece, 1, 1, 30)->drawMode, N);

    // New design data brings new pieces; the states are applied to them again.
    HouseDesigner::CycleFloorState(2);
    // Two steps make state 2, which leaves tall pieces undrawn. Setting the wall to Normal by hand
    // then stands for a new piece that has not been given its look yet.
    HouseDesigner::CycleFloorState(2);
    PieceAt(WallPiece, 1, 1, 30)->drawMode = N;
    HouseDesigner::ApplyFloorStates();
    EXPECT_EQ(PieceAt(WallPiece, 1, 1, 30)->drawMode, H);
    HouseDesigner::ResetFloorStates();
    EXPECT_EQ(HouseDesigner::GetFloorState(2), 0);
    EXPECT_EQ(PieceAt(WallPiece, 1, 1, 30)->drawMode, H) << "reset, not applied";
    // Tool -1 ends designing, and this is what gives the pieces their normal look back; the reset
    // above cleared the states alone.
    HouseDesigner::SetTool(-1);
    EXPECT_EQ(PieceAt(WallPiece, 1, 1, 30)->drawMode, N) << "leaving shows every piece";

    // Levels outside the house's floors are ignored when cycled and read as state 0.
    for (const int32_t level : {0, 5, -1}) {
        HouseDesigner::CycleFloorState(level);
        EXPECT_EQ(HouseDesigner::GetFloorState(level), 0) << level;
    }
}

TEST_F(HouseDesignDisplay, FloorMarkersCoverTheUpperLevelsInsideTheEdges) {
    Designing();
    // Levels are 20 apart, which puts the markers of levels 2 and 3 at 27 and 47 above the house.
    // Level 1 has none.
    MarkerCounts counts = Markers(MinX, MinY, MaxY);
    EXPECT_EQ(counts.byZ, (std::map<int32_t, size_t>{{HouseZ + 27, 49}, {HouseZ + 47, 49}}))
        << "three floors: levels 2 and 3, 7 x 7 cells each";
    EXPECT_EQ(counts.hueByZ, (std::map<int32_t, uint16_t>{{HouseZ + 27, 81}, {HouseZ + 47, 86}}));
    EXPECT_FALSE(counts.onAnEdge);

    Add(FloorPiece, 1, 1, 27);
    EXPECT_EQ(MarkerAt(HouseX + 1, HouseY + 1, HouseZ + 27), nullptr) << "a floor takes its marker";
    EXPECT_NE(MarkerAt(HouseX + 1, HouseY + 1, HouseZ + 47), nullptr);
    HouseDesigner::RemoveComponent(HouseSerial, {FloorPiece, 0, 1, 1, 27});
    EXPECT_NE(MarkerAt(HouseX + 1, HouseY + 1, HouseZ + 27), nullptr) << "and gives it back when it goes";

    // Design data with floors already laid: the grid leaves their cells out.
    Add(FloorPiece, 2, 2, 47);
    HouseDesigner::BuildFloorGrid();
    // One of the 49 cells on level 3 now has a floor, so 48 markers are left there.
    EXPECT_EQ(Markers(MinX, MinY, MaxY).byZ[HouseZ + 47], 48u);
    EXPECT_EQ(MarkerAt(HouseX + 2, HouseY + 2, HouseZ + 47), nullptr);

    CloseHouseDesignerGump();
    EXPECT_TRUE(TheHouseDesignDisplay().floorMarkers.empty());
}

TEST_F(HouseDesignDisplay, AHouseOfFourFloorsHasMarkersOnLevelFour) {
    Designing(0, FourteenByFive);
    // Fourteen columns from x - 6 and five rows from y - 2, with the front steps' row at y + 3.
    const MarkerCounts counts = Markers(HouseX - 6, HouseY - 2, HouseY + 3);
    // The first column and the first row are edges and the steps' row has no markers, which leaves
    // 13 columns by 4 rows, or 52 cells a level.
    EXPECT_EQ(counts.byZ,
              (std::map<int32_t, size_t>{{HouseZ + 27, 52}, {HouseZ + 47, 52}, {HouseZ + 67, 52}}));
    EXPECT_EQ(counts.hueByZ.at(HouseZ + 67), 91);
    EXPECT_FALSE(counts.onAnEdge);
}

TEST_F(HouseDesignDisplay, MarkersShowOnlyToAPlayerStandingAtOrAboveThem) {
    Designing(Level1);
    // The pointers are taken once and used throughout, because a hidden marker is detached from
    // the world but still exists.
    const HousePreviewTile* level2 = MarkerAt(HouseX, HouseY, HouseZ + 27);
    const HousePreviewTile* level3 = MarkerAt(HouseX, HouseY, HouseZ + 47);
    ASSERT_NE(level2, nullptr);
    ASSERT_NE(level3, nullptr);
    EXPECT_TRUE(level2->detached);
    EXPECT_TRUE(level3->detached);
    HouseDesignerGump* window = TheHouseDesignerGump();
    ASSERT_NE(window, nullptr);
    const int32_t floor2Art = window->Control(DesignerControl::Floor2)->ArtId();
    // The player now stands exactly at the markers' height, which is enough for level 2. Level 3
    // at 47 is still above and stays hidden.
    ThePlayer()->z = HouseZ + 27;
    CallHook(&HouseDesignerRequests::refreshAfterStep);
    EXPECT_FALSE(level2->detached) << "climbing to level 2 brings its markers back";
    EXPECT_NE(window->Control(DesignerControl::Floor2)->ArtId(), floor2Art) << "the window marks floor 2";
    EXPECT_TRUE(level3->detached);
    EXPECT_TRUE(level2->inCell);
    // Going back down has to hide the marker again, this time by calling the update directly and
    // not through the hook.
    ThePlayer()->z = HouseZ;
    HouseComponents::UpdateVisibility();
    EXPECT_TRUE(level2->detached);
}

TEST_F(HouseDesignDisplay, ObjectsAboveThePlayerThatAreNotTheHousesAreHidden) {
    Designing();
    Add(WallPiece, 1, 1, 30);
    // These two are plain statics that don't belong to the design. They stand on either side of
    // the limit: 6 above is hidden, 5 is not.
    StaticObject* sixAbove = NewStaticObject(WallPiece);
    sixAbove->PlaceAt(HouseX + 2, HouseY, HouseZ + 6);
    StaticObject* fiveAbove = NewStaticObject(WallPiece);
    fiveAbove->PlaceAt(HouseX + 3, HouseY, HouseZ + 5);
    EXPECT_TRUE(HouseDesigner::ShouldHideComponent(*sixAbove));
    EXPECT_FALSE(HouseDesigner::ShouldHideComponent(*fiveAbove));
    EXPECT_FALSE(HouseDesigner::ShouldHideComponent(*PieceAt(WallPiece, 1, 1, 30))) << "the house's own";
    EXPECT_TRUE(CallHook(&HouseCustomising::hidesObject, *sixAbove)) << "through the view's hook";

    HouseDesigner::SetTool(-1);
    EXPECT_FALSE(HouseDesigner::ShouldHideComponent(*sixAbove)) << "not designing";
    // Designing starts again so that the missing player is the only reason left for the answer.
    Designing();
    TheWorldModel().player.reset();
    EXPECT_FALSE(HouseDesigner::ShouldHideComponent(*sixAbove)) << "no player";
}

TEST_F(HouseDesignDisplay, AMarkTintsItsPieceOnlyWhileAToolIsChosen) {
    DynamicObject* house = Designing();
    Add(WallPiece, 1, 1, 0);
    HouseDesigner::SetTool(1);
    // The erase mark gives the piece hue 38; -1 means no tint, as for the unmarked wall checked
    // further down.
    HouseDesigner::MarkEraseAt(house, PieceAt(WallPiece, 1, 1, 0));
    const StaticObject& wall = *PieceAt(WallPiece, 1, 1, 0);
    EXPECT_EQ(HouseDesigner::ClassifyObject(wall), 38);
    EXPECT_EQ(CallHookOr(-1, &HouseCustomising::tintOf, wall), 38) << "through the view's hook";
    EXPECT_EQ(HouseDesigner::ClassifyObject(*PieceAt(WallPiece, -3, -3, 0)), -1);
    // The tool is written straight into the state because SetTool does more, such as giving pieces
    // their normal look back. Putting it back to 1 then leaves the player as the one thing
    // missing.
    TheHouseDesignerState().tool = HouseDesigner::NoTool;
    EXPECT_EQ(HouseDesigner::ClassifyObject(wall), -1);
    TheHouseDesignerState().tool = 1;
    TheWorldModel().player.reset();
    EXPECT_EQ(HouseDesigner::ClassifyObject(wall), -1) << "no player: no mark is looked at";
}

TEST_F(HouseDesignDisplay, TheViewIsRaisedByTheDesignedFloor) {
    Designing(Level2);
    TheWorldModel().walk.playerDrawZ = HouseZ + 30;
    // The drawn height is 30 above the house, and 120 is 4 for each of those units.
    EXPECT_EQ(HouseDesigner::GetViewHeightOffset(), 120);
    EXPECT_EQ(CallHook(&HouseDesignerRequests::viewHeightOffset), 120) << "through the world's hook";
}

// The designed house as the player sees it: markers see-through, the level's walls as their state
// says, the eraser's piece tinted and what stands above the player left out. The same picture comes
// from plain statics given those looks by their tiles and hues, and the tile table is left as it was.
TEST_F(HouseDesignDisplay, TheDesignIsDrawnWithItsMarkersAndFloorStates) {
    LoadHues();
    for (int16_t dy = -5; dy <= 7; ++dy) {
        for (int16_t dx = -5; dx <= 7; ++dx) {
            PlaceLand(3, static_cast<int16_t>(HouseX + dx), static_cast<int16_t>(HouseY + dy));
        }
    }
    DynamicObject* house = Designing(Level2);
    // The looks compared here are the designer's own; which pieces are held is another matter.
    TheHouseDesignerState().validator.reset();
    // This wall has a different graphic from the others because the flag set further down belongs
    // to the tile, and would change every piece that shares the graphic.
    Add(OtherWall, 1, 1, 30);
    Add(FloorPiece, 2, 1, 27);
    Add(WallPiece, 0, 2, 27);
    StaticObject* above = NewStaticObject(WallPiece);
    // Level2 is 30, so this stands 6 above it, the least distance at which a foreign object is
    // hidden.
    above->PlaceAt(HouseX - 1, HouseY + 1, HouseZ + 36);
    HouseDesigner::CycleFloorState(2); // tall pieces of level 2 see-through
    HouseDesigner::SetTool(1);
    HouseDesigner::MarkEraseAt(house, PieceAt(WallPiece, 0, 2, 27));
    // A copy is needed, as the check after drawing compares the whole table byte by byte.
    const auto tilesBefore = StaticTileData;
    const std::vector<uint16_t> design = FullRender();
    EXPECT_EQ(std::memcmp(tilesBefore.data(), StaticTileData.data(), sizeof StaticTileData), 0)
        << "drawing leaves the tile table alone";

    // The same looks given the old way: through the tiles' translucent flag and the objects' hues.
    TheHouseCustomising() = {};
    for (const Weak<HousePreviewTile>& marker : TheHouseDesignDisplay().floorMarkers) {
        if (marker.Get() != nullptr) {
            marker->drawMode = DrawModes::Normal;
        }
    }
    StaticTileData[Marker].flags |= 0x8;
    PieceAt(OtherWall, 1, 1, 30)->drawMode = DrawModes::Normal;
    StaticTileData[OtherWall].flags |= 0x8;
    PieceAt(WallPiece, 0, 2, 27)->hue = 38;
    // The designer only kept this object from being drawn; without the hooks it has to leave the
    // world to stay out of the picture.
    above->RemoveFromWorld();
    const std::vector<uint16_t> plain = FullRender();
    ASSERT_EQ(design.size(), plain.size());
    size_t differing = 0;
    for (size_t i = 0; i < design.size(); ++i) {
        differing += design[i] != plain[i] ? 1 : 0;
    }
    EXPECT_EQ(differing, 0u);

    // And the looks show: without them the picture is another.
    StaticTileData[Marker].flags &= ~0x8u;
    StaticTileData[OtherWall].flags &= ~0x8u;
    PieceAt(WallPiece, 0, 2, 27)->hue = 0;
    above->PlaceAt(HouseX - 1, HouseY + 1, HouseZ + 36);
    const std::vector<uint16_t> bare = FullRender();
    size_t changed = 0;
    for (size_t i = 0; i < design.size(); ++i) {
        changed += design[i] != bare[i] ? 1 : 0;
    }
    // Without this, two equal pictures could also mean that the looks were never visible in the
    // scene.
    EXPECT_GT(changed, 1000u);
}

} // namespace
