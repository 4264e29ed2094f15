/*
 * Drives the designer's tools and checks three outcomes: the bytes queued for the server, the
 * pieces standing in the house, and the tints and markers shown under the pointer. Most tests
 * begin with Designing, choose a tool, add pieces as the server would, then act and compare. The
 * first tests cover window commands, floors and roof levels, the middle ones placing, erasing and
 * marking, and the last ones enter through the hooks that the view calls on a press or a click.
 * Those hooks act once a tool is armed and targeting is active.
 */
#include "core/call_hook.h"
#include "display/cursor.h"
#include "house/house_designer_gump.h"
#include "tests/house/house_tools_fixture.h"
#include "view/house_customising.h"
#include "world/placement_preview.h"
#include "world/player_session.h"
#include "world/world_startup.h"

#include <algorithm>

namespace {

using namespace housetest;

class HouseTools : public HouseToolsFixture {
  protected:
    // Looks for the whole recorded string, so hue, font and text must all match.
    static bool Called(const std::string& call) {
        return std::find(StubCalls().begin(), StubCalls().end(), call) != StubCalls().end();
    }
    // A missing piece gives -99, which keeps it apart from the -1 of a piece that stands there
    // without a tint.
    static int32_t TintOf(uint16_t graphic, int32_t dx, int32_t dy, int32_t dz) {
        const StaticObject* piece = PieceAt(graphic, dx, dy, dz);
        return piece != nullptr ? HouseDesigner::ClassifyObject(*piece) : -99;
    }
};

// Player heights above the base, each 3 above its level's floor at 7 and 27.
constexpr int32_t Level1 = 10;
constexpr int32_t Level2 = 30;

TEST_F(HouseTools, TheWindowsCommandsGoToTheServerAsDesignCommands) {
    Designing();
    HouseDesigner::SendBackup();
    // Written out byte by byte instead of through Command, so that the helper is itself checked
    // against a known packet.
    EXPECT_EQ(Sent(), (std::vector<uint8_t>{0xD7, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x05, 0x00, 0x02, 0x07}));
    // Floor numbers 0 and 5 are out of range and must send nothing, which the empty byte list
    // stands for.
    const struct {
        const char* name;
        void (*send)();
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"restore", HouseDesigner::SendRestore, Command(3)},
        {"revert", HouseDesigner::SendRevert, Command(26)},
        {"clear", HouseDesigner::SendClear, Command(16)},
        {"synch", HouseDesigner::SendSynch, Command(14)},
        {"commit", HouseDesigner::Commit, Command(4)},
        {"floor 3", [] { HouseDesigner::SwitchFloor(3); }, Command(18, {3})},
        {"floor 0", [] { HouseDesigner::SwitchFloor(0); }, {}},
        {"floor 5", [] { HouseDesigner::SwitchFloor(5); }, {}},
    };
    for (const auto& c : cases) {
        // Needed for each row, because Sent returns everything queued since the last clearing.
        ClearSent();
        c.send();
        EXPECT_EQ(Sent(), c.bytes) << c.name;
    }
    ClearSent();
    CloseHouseDesignerGump();
    // The comparison covers the whole queue, so a second leave command would fail it.
    EXPECT_EQ(Sent(), Command(12)) << "leaving design mode, once";
}

TEST_F(HouseTools, WithoutAValidatorNothingIsCommitted) {
    Designing();
    // With no validator the commit is refused with a message, and no command goes out.
    TheHouseDesignerState().validator.reset();
    HouseDesigner::Commit();
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(Called("ShowSystemMessage 946 1 House not legal, not committing!"));
}

TEST_F(HouseTools, SwitchingFloorsShowsEveryPieceAgain) {
    Designing();
    // A height of 30 lies on floor 2, which starts at 27.
    Add(WallPiece, 1, 1, 30);
    HouseDesigner::CycleFloorState(2);
    HouseDesigner::CycleFloorState(2);
    // Two steps of the cycle hide the floor. This is asserted first, so that the return to normal
    // drawing below means something.
    ASSERT_EQ(PieceAt(WallPiece, 1, 1, 30)->drawMode, DrawModes::NotDrawn);
    // Besides sending its command, switching floors sets the floor's state back to 0 and redraws
    // its pieces.
    HouseDesigner::SwitchFloor(2);
    EXPECT_EQ(HouseDesigner::GetFloorState(2), 0);
    EXPECT_EQ(PieceAt(WallPiece, 1, 1, 30)->drawMode, DrawModes::Normal);
}

// The level is the offset divided by 3, plus 2: an offset of -3 gives 1 and one of 12 gives 6.
TEST_F(HouseTools, RoofLevelsRunFromOneToSixInStepsOfThree) {
    Designing();
    const struct {
        int32_t offset;
        int32_t level;
    } levels[] = {{-3, 1}, {0, 2}, {3, 3}, {6, 4}, {9, 5}, {12, 6}};
    for (const auto& l : levels) {
        TheHouseDesignerState().roofLevelOffset = l.offset;
        EXPECT_EQ(HouseDesigner::GetRoofLevel(), l.level) << l.offset;
    }
    TheHouseDesignerState().roofLevelOffset = 0;
    // Six steps from 0 would reach 18, but the offset stops at 12.
    for (int i = 0; i < 6; ++i) {
        HouseDesigner::ChangeRoofLevel(3);
    }
    EXPECT_EQ(TheHouseDesignerState().roofLevelOffset, 12);
    // Seven steps down from 12 would reach -9, but the offset stops at -3.
    for (int i = 0; i < 7; ++i) {
        HouseDesigner::ChangeRoofLevel(-3);
    }
    EXPECT_EQ(TheHouseDesignerState().roofLevelOffset, -3);
    // The roof level is kept on the client; the server learns of it through the height sent with a
    // roof piece.
    EXPECT_TRUE(Sent().empty());
}

TEST_F(HouseTools, APlacedPieceIsToldOnceAndStandsAtOnce) {
    DynamicObject* house = Designing();
    Choose(2, WallPiece);
    const int32_t before = HouseDesigner::ComponentCount();
    HouseDesigner::PlaceAt(house, HouseX + 1, HouseY + 2);
    // Command 6 with graphic 0x0100 and offsets 1 and 2. The height is not part of it.
    EXPECT_EQ(Sent(), (std::vector<uint8_t>{0xD7, 0x00, 0x19, 0x00, 0x00, 0x00, 0x05, 0x00, 0x06,
                                            0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00,
                                            0x01, 0x00, 0x00, 0x00, 0x00, 0x02, 0x07}));
    ASSERT_NE(PieceAt(WallPiece, 1, 2, 0), nullptr);
    // The piece is placed locally without waiting for an answer, at offset 0 from the base.
    EXPECT_EQ(PieceAt(WallPiece, 1, 2, 0)->z, HouseZ);
    EXPECT_EQ(HouseDesigner::ComponentCount(), before + 1);

    ClearSent();
    // Repeating the same placement is dropped before anything is sent, so the count does not grow
    // either.
    HouseDesigner::PlaceAt(house, HouseX + 1, HouseY + 2);
    EXPECT_TRUE(Sent().empty()) << "the same piece on the same cell";
    EXPECT_EQ(HouseDesigner::ComponentCount(), before + 1);

    // Another wall takes the place of the first; the floor beneath stays.
    Add(FloorPiece, 1, 2, 0);
    Choose(2, OtherWall);
    // A wall replaces a wall on the same cell and level, while the floor there is of another kind
    // and is kept.
    HouseDesigner::PlaceAt(house, HouseX + 1, HouseY + 2);
    EXPECT_EQ(Sent(), Command(6, {OtherWall, 1, 2}));
    EXPECT_EQ(PieceAt(WallPiece, 1, 2, 0), nullptr);
    EXPECT_NE(PieceAt(OtherWall, 1, 2, 0), nullptr);
    EXPECT_NE(PieceAt(FloorPiece, 1, 2, 0), nullptr);

    ClearSent();
    // One column west of the foundation: PlaceAt applies the placement rule itself and does
    // nothing.
    HouseDesigner::PlaceAt(house, MinX - 1, HouseY);
    EXPECT_TRUE(Sent().empty()) << "a refused cell";
}

TEST_F(HouseTools, PiecesGoOnThePlayersLevelAndFrontStepsOnTheGround) {
    DynamicObject* house = Designing(Level1);
    Choose(0, FloorPiece);
    // The player stands 10 above the base, and the piece goes to the level's floor at 7, not to
    // the player's feet.
    HouseDesigner::PlaceAt(house, HouseX, HouseY);
    EXPECT_EQ(Sent(), Command(6, {FloorPiece, 0, 0}));
    EXPECT_NE(PieceAt(FloorPiece, 0, 0, 7), nullptr) << "level 1 starts 7 above the base";

    ClearSent();
    Choose(4, StairNorth);
    // MaxY is offset 5, the front steps' row. The player is still on level 1, yet the step goes to
    // height 0.
    HouseDesigner::PlaceAt(house, HouseX + 2, MaxY);
    EXPECT_EQ(Sent(), Command(6, {StairNorth, 2, 5}));
    EXPECT_NE(PieceAt(StairNorth, 2, 5, 0), nullptr) << "front steps stand on the base";
}

TEST_F(HouseTools, OnlyThePlayersOwnRoofPiecesAreRaisedByTheRoofLevel) {
    DynamicObject* house = Designing();
    HouseDesigner::SetRoofMode(true);
    TheHouseDesignerState().roofLevelOffset = 6;
    Choose(0, RoofPiece);
    HouseDesigner::PlaceAt(house, HouseX + 1, HouseY);
    // In roof mode the command is 19 and carries the height as a fourth number, unlike command 6.
    EXPECT_EQ(Sent(), Command(19, {RoofPiece, 1, 0, 6}));
    EXPECT_NE(PieceAt(RoofPiece, 1, 0, 6), nullptr);

    ClearSent();
    Choose(0, RaisedRoofPiece);
    HouseDesigner::PlaceAt(house, HouseX + 2, HouseY);
    // The offset is still 6, and this graphic is placed 3 lower, so both the command and the piece
    // say 3.
    EXPECT_EQ(Sent(), Command(19, {RaisedRoofPiece, 2, 0, 3}));
    EXPECT_NE(PieceAt(RaisedRoofPiece, 2, 0, 3), nullptr);

    // What the server adds stands where the server put it, roof mode or not.
    Add(RoofPiece, 3, 0, 0);
    EXPECT_NE(PieceAt(RoofPiece, 3, 0, 0), nullptr);
    EXPECT_EQ(PieceAt(RoofPiece, 3, 0, 6), nullptr);
}

TEST_F(HouseTools, AStairBlockIsToldByItsMultiAndBuiltPieceByPiece) {
    DynamicObject* house = Designing(Level1);
    Choose(3, StairBlockMulti);
    HouseDesigner::PlaceStairsAt(house, HouseX + 1, HouseY + 1);
    // One command names the multi and the cell. The separate pieces are not sent.
    EXPECT_EQ(Sent(), Command(13, {StairBlockMulti, 1, 1}));
    // Level 1 starts at 7, so the block's parts stand at 7 + 0 and, one row north, at 7 + 5 = 12.
    EXPECT_NE(PieceAt(StairBlock, 1, 1, 7), nullptr);
    EXPECT_NE(PieceAt(StairNorth, 1, 0, 12), nullptr);

    ClearSent();
    // The second piece would fall on MinY, the north row, so the whole block is refused.
    HouseDesigner::PlaceStairsAt(house, HouseX, MinY + 1);
    EXPECT_TRUE(Sent().empty()) << "touching the north row";
}

TEST_F(HouseTools, TheEraserTellsWhatGoesAndLeavesOnlyThePlayersOwnPieces) {
    DynamicObject* house = Designing();
    HouseDesigner::SetTool(1);
    Add(WallPiece, 1, 1, 0);
    Add(RoofPiece, 2, 1, 3);
    Add(Placeholder, 3, 1, 0);
    // Height 30 belongs to level 2 while the player is on the ground, so this wall is out of the
    // eraser's reach.
    Add(WallPiece, 1, 2, 30);
    struct Case {
        const char* name;
        WorldObject* object;
        std::vector<uint8_t> bytes;
    };
    // Has the graphic of a house wall but is no part of the house, which shows that erasing goes
    // by membership and not by graphic.
    StaticObject* stranger = NewStaticObject(WallPiece);
    stranger->PlaceAt(HouseX + 1, HouseY + 3, HouseZ);
    // The pointers are taken before anything is erased, and each row erases a different object.
    // Walls go with command 5 and roof pieces with command 20, both with the height.
    const std::vector<Case> cases{
        {"a wall", PieceAt(WallPiece, 1, 1, 0), Command(5, {WallPiece, 1, 1, 0})},
        {"a roof piece", PieceAt(RoofPiece, 2, 1, 3), Command(20, {RoofPiece, 2, 1, 3})},
        {"the placeholder", PieceAt(Placeholder, 3, 1, 0), {}},
        {"a wall of level 2", PieceAt(WallPiece, 1, 2, 30), {}},
        {"a static of the map", stranger, {}},
        {"nothing", nullptr, {}},
    };
    for (const Case& c : cases) {
        ClearSent();
        // A null object is accepted and does nothing.
        HouseDesigner::EraseObject(house, c.object);
        EXPECT_EQ(Sent(), c.bytes) << c.name;
    }
    EXPECT_EQ(PieceAt(WallPiece, 1, 1, 0), nullptr);
    EXPECT_EQ(PieceAt(RoofPiece, 2, 1, 3), nullptr);
    EXPECT_NE(PieceAt(Placeholder, 3, 1, 0), nullptr);
    EXPECT_NE(PieceAt(WallPiece, 1, 2, 30), nullptr);
}

TEST_F(HouseTools, AFloorErasedOnLevelOneLeavesThePlaceholder) {
    DynamicObject* house = Designing(Level1);
    HouseDesigner::SetTool(1);
    Add(FloorPiece, 1, 1, 7);
    const int32_t count = HouseDesigner::ComponentCount();
    // One piece goes and the placeholder comes, so the count stays the same.
    HouseDesigner::EraseObject(house, PieceAt(FloorPiece, 1, 1, 7));
    EXPECT_EQ(Sent(), Command(5, {FloorPiece, 1, 1, 7}));
    EXPECT_EQ(PieceAt(FloorPiece, 1, 1, 7), nullptr);
    EXPECT_NE(PieceAt(Placeholder, 1, 1, 7), nullptr);
    EXPECT_EQ(HouseDesigner::ComponentCount(), count);
}

// For each direction a run of four stair pieces is built and its third piece erased. The run going
// west starts at x 1 and ends at -2, so the erased piece is at x -1 and height 7 + 2 * 5 = 17.
TEST_F(HouseTools, ErasingOneStairPieceTakesItsWholeRunInEachDirection) {
    struct Run {
        const char* name;
        uint16_t graphic;
        int32_t x0, y0, dx, dy;
    };
    // The run climbs 5 a piece from level 1's floor towards its direction.
    const Run runs[] = {
        {"north", StairNorth, 0, 1, 0, -1},
        {"east", StairEast, -2, 0, 1, 0},
        {"south", StairSouth, 0, -2, 0, 1},
        {"west", StairWest, 1, 0, -1, 0},
    };
    for (const Run& run : runs) {
        // The placeholders left by the run before would otherwise still be on the cells.
        Restart();
        DynamicObject* house = Designing(Level1);
        HouseDesigner::SetTool(1);
        for (int32_t i = 0; i < 4; ++i) {
            Add(run.graphic, run.x0 + i * run.dx, run.y0 + i * run.dy, 7 + 5 * i);
        }
        const int32_t x = run.x0 + 2 * run.dx;
        const int32_t y = run.y0 + 2 * run.dy;
        ClearSent();
        HouseDesigner::EraseObject(house, PieceAt(run.graphic, x, y, 17));
        // The server is told of the clicked piece alone, although the whole run disappears here.
        EXPECT_EQ(Sent(), Command(5, {run.graphic, x, y, 17})) << run.name;
        EXPECT_EQ(PieceCount(run.graphic), 0u) << run.name;
        for (int32_t i = 0; i < 4; ++i) {
            // The placeholders all lie at the level's floor, 7, and not at the height of the stair
            // piece that stood above.
            EXPECT_NE(PieceAt(Placeholder, run.x0 + i * run.dx, run.y0 + i * run.dy, 7), nullptr)
                << run.name << " " << i;
        }
    }
}

// The second piece continues the climb, one row north and 5 higher, as in a run. Erased from the
// ground, the front step still goes alone.
TEST_F(HouseTools, AFrontStepErasedFromTheGroundTakesOnlyItself) {
    DynamicObject* house = Designing();
    HouseDesigner::SetTool(1);
    Add(StairNorth, 0, 5, 0);
    Add(StairNorth, 0, 4, 5);
    HouseDesigner::EraseObject(house, PieceAt(StairNorth, 0, 5, 0));
    EXPECT_EQ(PieceAt(StairNorth, 0, 5, 0), nullptr);
    EXPECT_NE(PieceAt(StairNorth, 0, 4, 5), nullptr);
}

TEST_F(HouseTools, ThePlacementUnderThePointerTintsWhatItWouldCover) {
    DynamicObject* house = Designing();
    Add(WallPiece, 1, 1, 0);
    Add(FloorPiece, 1, 1, 0);
    Choose(2, OtherWall);
    // The last argument forces the marks to be made again even if the cell has not changed.
    HouseDesigner::MarkPlacementAt(house, HouseX + 1, HouseY + 1, false);
    EXPECT_EQ(TintOf(WallPiece, 1, 1, 0), HouseDesignTints::Covered);
    EXPECT_EQ(TintOf(FloorPiece, 1, 1, 0), HouseDesignTints::Covered)
        << "every piece of the level on the cell";

    HouseDesigner::MarkPlacementAt(house, HouseX + 2, HouseY + 1, false);
    EXPECT_EQ(TintOf(WallPiece, 1, 1, 0), -1) << "the pointer moved on";

    // The marks are made again only for another cell, or when forced.
    HouseDesigner::MarkPlacementAt(house, HouseX + 1, HouseY + 1, false);
    // Clearing the marks by hand makes it visible whether the next call builds them again: the
    // unforced one on the same cell does not, and the forced one does.
    HouseDesigner::ClearMarks();
    HouseDesigner::MarkPlacementAt(house, HouseX + 1, HouseY + 1, false);
    EXPECT_EQ(TintOf(WallPiece, 1, 1, 0), -1);
    HouseDesigner::MarkPlacementAt(house, HouseX + 1, HouseY + 1, true);
    EXPECT_EQ(TintOf(WallPiece, 1, 1, 0), HouseDesignTints::Covered);

    // A floor piece covers nothing.
    Choose(0, OtherFloor);
    // Forced, because the cell is the same as before and just the chosen piece has changed.
    HouseDesigner::MarkPlacementAt(house, HouseX + 1, HouseY + 1, true);
    EXPECT_EQ(TintOf(WallPiece, 1, 1, 0), -1);
    EXPECT_TRUE(TheHouseDesignDisplay().marks.empty());
}

TEST_F(HouseTools, AStairBlockTintsTallPiecesUnderItAgainAsRefused) {
    DynamicObject* house = Designing(Level1);
    // Lies on the cell of the block's second piece, one row north of where the block is placed.
    Add(WallPiece, 1, 0, 20);
    Add(FloorPiece, 1, 1, 7);
    Choose(3, StairBlockMulti);
    HouseDesigner::MarkPlacementAt(house, HouseX + 1, HouseY + 1, false);
    EXPECT_EQ(TintOf(WallPiece, 1, 0, 20), HouseDesignTints::Covered);
    EXPECT_EQ(TintOf(FloorPiece, 1, 1, 7), HouseDesignTints::Covered);
    // The forced repeat on the same cell turns the wall from Covered to Pointed and leaves the
    // floor Covered, so the result depends on the marks already there.
    HouseDesigner::MarkPlacementAt(house, HouseX + 1, HouseY + 1, true);
    EXPECT_EQ(TintOf(WallPiece, 1, 0, 20), HouseDesignTints::Pointed);
    EXPECT_EQ(TintOf(FloorPiece, 1, 1, 7), HouseDesignTints::Covered);
}

TEST_F(HouseTools, TheEraserTintsThePieceItPointsAt) {
    DynamicObject* house = Designing();
    HouseDesigner::SetTool(1);
    Add(WallPiece, 1, 1, 0);
    Add(WallPiece, 2, 1, 0);
    HouseDesigner::MarkEraseAt(house, PieceAt(WallPiece, 1, 1, 0));
    EXPECT_EQ(TintOf(WallPiece, 1, 1, 0), HouseDesignTints::Pointed);
    // Marking a new piece takes the tint off the one before, so one piece at a time is pointed at.
    HouseDesigner::MarkEraseAt(house, PieceAt(WallPiece, 2, 1, 0));
    EXPECT_EQ(TintOf(WallPiece, 1, 1, 0), -1);
    EXPECT_EQ(TintOf(WallPiece, 2, 1, 0), HouseDesignTints::Pointed);
    // Putting the tool away removes the marks, or the last piece would stay tinted.
    HouseDesigner::SetTool(-1);
    EXPECT_TRUE(TheHouseDesignDisplay().marks.empty());
}

TEST_F(HouseTools, TheMarkerUnderThePointerIsTintedWhileNothingIsCovered) {
    // The player's level decides which floor markers matter: level 2's stand 27 above the base.
    DynamicObject* house = Designing(Level2);
    Choose(0, FloorPiece);
    // Markers are held by weak references, so each is tested before its fields are read.
    const auto markerAt = [](int32_t x, int32_t y) -> HousePreviewTile* {
        for (const Weak<HousePreviewTile>& marker : TheHouseDesignDisplay().floorMarkers) {
            if (marker.Get() != nullptr && marker->x == x && marker->y == y && marker->z == HouseZ + 27) {
                return marker.Get();
            }
        }
        return nullptr;
    };
    HouseDesigner::MarkPlacementAt(house, HouseX, HouseY, false);
    ASSERT_NE(markerAt(HouseX, HouseY), nullptr);
    EXPECT_EQ(markerAt(HouseX, HouseY)->hue, 52);
    // Moving on must give the first marker back its former hue, 81, as well as tint the new one
    // with 52.
    HouseDesigner::MarkPlacementAt(house, HouseX + 1, HouseY, false);
    EXPECT_EQ(markerAt(HouseX, HouseY)->hue, 81) << "its level's hue back";
    EXPECT_EQ(markerAt(HouseX + 1, HouseY)->hue, 52);
}

TEST_F(HouseTools, ThePreviewIsTintedWhereThePieceMayNotGo) {
    // The fixture makes no preview, so the test creates it before the design begins and destroys
    // it at the end.
    CreatePlacementPreview();
    DynamicObject* house = Designing();
    Choose(2, WallPiece);
    ASSERT_TRUE(HouseDesigner::BeginPlacing());
    const PreviewComponentList* list = ThePlacementPreview()->List();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->components.size(), 1u);
    EXPECT_EQ(list->components[0].graphic, WallPiece);
    // A plain wall may not stand on the west column, so the preview takes hue 38. The list is
    // fetched again each time instead of relying on the earlier pointer.
    HouseDesigner::MarkPlacementAt(house, MinX, HouseY, false);
    EXPECT_EQ(ThePlacementPreview()->List()->components[0].hue, 38);
    HouseDesigner::MarkPlacementAt(house, HouseX, HouseY, false);
    EXPECT_EQ(ThePlacementPreview()->List()->components[0].hue, 0);

    HouseDesigner::SetRoofMode(true);
    TheHouseDesignerState().roofLevelOffset = 9;
    Choose(0, RaisedRoofPiece);
    ASSERT_TRUE(HouseDesigner::BeginPlacing());
    // An offset of 9 less the 3 for this graphic gives 6.
    EXPECT_EQ(ThePlacementPreview()->List()->components[0].z, 6) << "the roof level, 3 lower for this piece";
    // The fixture's own tear-down does not remove the preview.
    DestroyPlacementPreview();
}

TEST_F(HouseTools, ThePickToolShowsTheCatalogueEntryOfAPiece) {
    Designing();
    Add(FloorPiece, 1, 1, 0);
    HouseDesigner::SetTool(5);
    // Picking a floor opens its catalogue page: 257 is FloorPiece, 0x0101, and page 3 is the
    // leading number of its entry in the floors rule file. The pick tool then gives way to tool 0,
    // ready to place.
    HouseDesigner::OnTarget(PieceAt(FloorPiece, 1, 1, 0));
    // The designer window shows the floor's page and chooses it.
    const HouseDesignerGump* window = TheHouseDesignerGump();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Palette().View(), DesignerTilePalette::FloorsView);
    EXPECT_EQ(window->Palette().Page(DesignerTilePalette::List::Floors), 3);
    EXPECT_EQ(TheHouseDesignerState().selectedGraphic, 257);
    EXPECT_EQ(HouseDesigner::Tool(), 0);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(HouseTools, AHouseThatWentEndsTheTargeting) {
    Designing();
    Choose(2, WallPiece);
    // The house vanishes while a tool is chosen. The next target finds it gone and ends the design
    // instead of using a dead object, even when nothing was clicked.
    FindObjectBySerial(HouseSerial)->Release();
    HouseDesigner::OnTarget(nullptr);
    EXPECT_EQ(HouseDesigner::DesignedHouse(), 0u);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(HouseTools, APressOverTheViewPlacesAtTheCellUnderThePointer) {
    // Lays 11 by 11 cells of ground around the house, so the pointer has a cell beneath it.
    for (int16_t dy = -4; dy <= 6; ++dy) {
        for (int16_t dx = -4; dx <= 6; ++dx) {
            PlaceLand(3, static_cast<int16_t>(HouseX + dx), static_cast<int16_t>(HouseY + dy));
        }
    }
    Designing();
    TheWorldModel().walk.playerDrawZ = HouseZ;
    Choose(2, WallPiece);
    // Choosing a tool and a piece is not enough; BeginPlacing has to arm the pointer first.
    EXPECT_FALSE(CallHook(&HouseCustomising::pressTaken)) << "the tool is not armed yet";
    ASSERT_TRUE(HouseDesigner::BeginPlacing());
    // The shell starts the targeting the designer asked for.
    ThePlayerSession().TargetingActive = true;
    // Cell (x + 1, y + 1) lies 44 pixels below the view's centre cell.
    MoveCursorImage(PictureWidth / 2, PictureHeight / 2 + 44);
    // A step in x moves 22 pixels right and 22 down, a step in y 22 left and 22 down. Together
    // they make 44 straight down, which is offset 1, 1 in the command.
    EXPECT_TRUE(CallHook(&HouseCustomising::pressTaken));
    EXPECT_EQ(Sent(), Command(6, {WallPiece, 1, 1}));
    ClearSent();
    // The press has already placed the piece. The click that follows is taken as well, so that it
    // does not reach other handlers, but it must not place a second one.
    EXPECT_TRUE(CallHook(&HouseCustomising::targetTaken, nullptr)) << "the click that ends the press";
    EXPECT_TRUE(Sent().empty());

    // A target the server asks for takes the pointer back.
    TheNetworkState().TargetRequest.cursorId = 77;
    // While the server's request has a cursor id, neither a press nor a click is the designer's.
    EXPECT_FALSE(CallHook(&HouseCustomising::pressTaken));
    EXPECT_FALSE(CallHook(&HouseCustomising::targetTaken, nullptr));
    TheNetworkState().TargetRequest.cursorId = 0;
    // Disarms the tool, so with the server's request gone as well a press is still not taken.
    HouseDesigner::StopTargeting();
    EXPECT_FALSE(CallHook(&HouseCustomising::pressTaken));
}

TEST_F(HouseTools, AClickWithTheEraserTakesThePieceClicked) {
    Designing();
    Add(WallPiece, 1, 1, 0);
    HouseDesigner::SetTool(1);
    HouseDesigner::BeginErasing();
    ThePlayerSession().TargetingActive = true;
    // Unlike placing, erasing ignores the press and acts on the target of the finished click.
    EXPECT_FALSE(CallHook(&HouseCustomising::pressTaken)) << "the eraser waits for a click";
    EXPECT_TRUE(CallHook(&HouseCustomising::targetTaken, PieceAt(WallPiece, 1, 1, 0)));
    EXPECT_EQ(Sent(), Command(5, {WallPiece, 1, 1, 0}));
    // Erasing does not disarm the tool, so several pieces can be erased one after another.
    EXPECT_TRUE(TheHouseDesignDisplay().targetArmed) << "the eraser stays in the hand";
}

} // namespace
