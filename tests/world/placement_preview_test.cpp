/*
 * Exercises the preview that shows what is about to be placed in the world. A list is loaded
 * first, from a multi or from object records; PlaceAt then turns its components into pieces in the
 * world model, and ClearPieces or End takes things away again. The mode decides whether ending
 * drops the list, and the house designer hooks decide the floor on which the pieces stand. The
 * preview is a single shared object, so tests reach it through one pointer fetched after it is
 * created.
 */
#include "tests/world/multi_fixture.h"

#include "world/object_view_requests.h"
#include "world/placement_piece.h"
#include "world/placement_preview.h"
#include "world/world_startup.h"
#include "world/world_update_services.h"

#include <algorithm>
#include <tuple>

namespace {

class Preview : public Multis {
  protected:
    void SetUp() override {
        Multis::SetUp();
        CreatePlacementPreview();
        preview = ThePlacementPreview();
    }

    // Sorted by position and graphic, so a comparison does not depend on the order in which the
    // world model lists the pieces.
    static std::vector<std::tuple<int32_t, int32_t, int32_t, uint16_t>> Pieces() {
        std::vector<std::tuple<int32_t, int32_t, int32_t, uint16_t>> pieces;
        for (const PlacementPiece& piece : TheWorldModel().placementPieces) {
            pieces.emplace_back(piece.x, piece.y, piece.z, piece.graphic);
        }
        std::sort(pieces.begin(), pieces.end());
        return pieces;
    }

    // Fetched once in SetUp and not refreshed. After DestroyPlacementPreview it must not be used
    // again.
    PlacementPreview* preview = nullptr;
};

TEST_F(Preview, AMultiShowsEveryRecordWhateverItsFlags) {
    ASSERT_TRUE(preview->LoadMulti(House, 1, 0, 2));
    ASSERT_NE(preview->List(), nullptr);
    EXPECT_EQ(preview->List()->name, "multi");
    EXPECT_EQ(preview->mode, 1);
    // Loading gives no position yet, so the last x is -1 until PlaceAt stores the cell.
    EXPECT_EQ(preview->lastX, -1);
    preview->PlaceAt(50, 60);
    using Piece = std::tuple<int32_t, int32_t, int32_t, uint16_t>;
    EXPECT_EQ(Pieces(),
              (std::vector<Piece>{
                  {48, 59, -2, Wall}, {49, 60, -2, CentrePiece}, {49, 62, 3, Stair}, {51, 60, -2, Floor}}));
    for (const PlacementPiece& piece : TheWorldModel().placementPieces) {
        EXPECT_EQ(piece.drawFlag, 1) << "no designer tool";
        EXPECT_TRUE(TheWorldModel().placedObjects.Contains(piece));
    }
    EXPECT_EQ(preview->lastX, 50);
    EXPECT_EQ(preview->lastY, 60);
    EXPECT_EQ(preview->baseZ, 0);

    preview->ClearPieces();
    EXPECT_TRUE(TheWorldModel().placementPieces.Empty());
    EXPECT_TRUE(TheWorldModel().placedObjects.Empty());
}

TEST_F(Preview, APreviewForAMissingMultiKeepsTheOldList) {
    ASSERT_TRUE(preview->LoadMulti(Tent, 0, 0, 0));
    // The failed load returns before touching the list, so the tent's four components are still
    // there to be placed.
    EXPECT_FALSE(preview->LoadMulti(MissingMulti, 0, 0, 0));
    ASSERT_NE(preview->List(), nullptr);
    EXPECT_EQ(preview->List()->components.size(), 4u);
}

TEST_F(Preview, AnObjectListTakesItsOffsetsAndHues) {
    // A record holds graphic, hue, x, y and z. The origin (10, 20, 0) passed to LoadObjectList is
    // taken off each position, so the wall at x 10 becomes offset 0 and lands exactly on the cell
    // given to PlaceAt.
    const std::vector<ObjectListRecord> records = {{Wall, 33, 10, 20, 5}, {Stair, 0, 12, 19, 0}};
    preview->LoadObjectList(records, 10, 20, 0);
    ASSERT_NE(preview->List(), nullptr);
    EXPECT_EQ(preview->List()->name, "objlist");
    // Set after loading and read when placing: the empty cell gives 0, the offset raises the base
    // to 4, and the wall's own 5 makes 9.
    preview->zOffset = 4;
    preview->PlaceAt(70, 70);
    PlacementPiece* wall = nullptr;
    for (PlacementPiece& piece : TheWorldModel().placementPieces) {
        if (piece.graphic == Wall) {
            wall = &piece;
        }
    }
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->x, 70);
    EXPECT_EQ(wall->z, 9) << "the z offset raises the base";
    EXPECT_EQ(wall->hue, 33);
    EXPECT_EQ(preview->baseZ, 4);

    preview->SetHue(2);
    for (const PreviewComponent& component : preview->List()->components) {
        EXPECT_EQ(component.hue, 2);
    }
}

TEST_F(Preview, ThePieceStandsOnTheHighestObjectOfItsCellWithoutADesigner) {
    // The object stands at height 4 and is 6 high, so its top, 10, becomes the base. The record's
    // own height of 1 then puts the piece at 11.
    Tile(Floor).height = 6;
    StaticObject* ground = NewStaticObject(Floor);
    ground->PlaceAt(30, 30, 4);
    const std::vector<ObjectListRecord> records = {{Wall, 0, 0, 0, 1}};
    preview->LoadObjectList(records, 0, 0, 0);
    preview->PlaceAt(30, 30);
    EXPECT_EQ(preview->baseZ, 10);
    EXPECT_EQ(TheWorldModel().placementPieces.Front()->z, 11);
}

struct ToolCase {
    const char* name;
    int32_t tool;
    bool canPlace;
    int32_t baseZ;
    uint8_t drawFlag;
};

class DesignerTools : public Preview, public ::testing::WithParamInterface<ToolCase> {
  protected:
    // The designer hooks capture nothing, so they read the row from this static. It has to be
    // assigned before PlaceAt calls them.
    static ToolCase& Current() {
        static ToolCase current;
        return current;
    }
};

TEST_P(DesignerTools, ChooseTheFloorThePiecesStandOn) {
    Current() = GetParam();
    HouseDesignerRequests& house = TheHouseDesignerRequests();
    house.currentTool = [] { return Current().tool; };
    house.canPlaceAt = [](int32_t x, int32_t y) { return x == 40 && y == 41 && Current().canPlace; };
    // The current floor is 27..46, the ground floor 7..13.
    house.floorZRange = [](int32_t level, int32_t& low, int32_t& high) {
        // Level -1 asks for the current floor and level 0 for the ground floor. Another level
        // gives -99, which would show up at once in the base height.
        low = level == -1 ? 27 : level == 0 ? 7 : -99;
        high = low + 19;
    };
    const std::vector<ObjectListRecord> records = {{Wall, 0, 0, 0, 2}};
    preview->LoadObjectList(records, 0, 0, 0);
    preview->PlaceAt(40, 41);
    EXPECT_EQ(preview->baseZ, Current().baseZ) << Current().name;
    const PlacementPiece* piece = TheWorldModel().placementPieces.Front();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->z, Current().baseZ + 2) << Current().name;
    EXPECT_EQ(piece->drawFlag, Current().drawFlag) << Current().name;
}

// Tools 0, 2 and 3 use the current floor whatever canPlaceAt says. Tool 4 asks it: true gives the
// ground floor at 7, false the current floor at 27. Tool 1 and no tool stand on the empty cell at
// 0. The draw flag is 0 where a designer floor is used and 1 where the cell decides.
INSTANTIATE_TEST_SUITE_P(
    Tools, DesignerTools,
    ::testing::Values(ToolCase{"tool 0: the current floor", 0, false, 27, 0},
                      ToolCase{"tool 2", 2, true, 27, 0}, ToolCase{"tool 3", 3, false, 27, 0},
                      ToolCase{"tool 4 where it may place: the ground floor", 4, true, 7, 0},
                      ToolCase{"tool 4 elsewhere: the current floor", 4, false, 27, 0},
                      ToolCase{"tool 1: on the cell", 1, true, 0, 1}, ToolCase{"no tool", -1, true, 0, 1}),
    [](const ::testing::TestParamInfo<ToolCase>& info) { return "Row" + std::to_string(info.index); });

TEST_F(Preview, EndingDropsOnlyAListItLoaded) {
    EXPECT_FALSE(preview->End()) << "nothing loaded";
    ASSERT_TRUE(preview->LoadMulti(Tent, 0, 0, 0));
    preview->zOffset = 3;
    preview->PlaceAt(5, 5);
    // End returns true only if the preview stays, so it gives false both with nothing loaded and
    // after dropping a list. Dropping also sets the mode and both heights back to 0, so that an
    // old offset does not raise the next preview.
    EXPECT_FALSE(preview->End());
    EXPECT_EQ(preview->List(), nullptr);
    EXPECT_EQ(preview->mode, 0);
    EXPECT_EQ(preview->zOffset, 0);
    EXPECT_EQ(preview->pieceZ, 0);

    ASSERT_TRUE(preview->LoadMulti(Tent, 0, 0, 0));
    preview->mode = 2;
    EXPECT_TRUE(preview->End());
    EXPECT_NE(preview->List(), nullptr) << "a list of another mode stays";
}

TEST_F(Preview, TheEndOfTargetingRemovesThePiecesUnlessThePreviewStays) {
    ASSERT_TRUE(preview->LoadMulti(Tent, 0, 0, 0));
    preview->PlaceAt(5, 5);
    // The mode is written directly to reach the case in which the list stays. The four pieces then
    // stay too, and with mode 1 the same call removes both.
    preview->mode = 2;
    EndPlacementPreview();
    EXPECT_EQ(TheWorldModel().placementPieces.Size(), 4u);
    preview->mode = 1;
    EndPlacementPreview();
    EXPECT_TRUE(TheWorldModel().placementPieces.Empty());
    EXPECT_EQ(preview->List(), nullptr);

    DestroyPlacementPreview();
    EXPECT_EQ(ThePlacementPreview(), nullptr);
    // Ending without a preview must be harmless, since targeting can end after the preview is
    // destroyed.
    EndPlacementPreview();
}

} // namespace
