/*
 * Tests the house designer against a world built from small generated data files: which level the
 * player is on, limits by foundation size, adding, replacing and removing pieces, stairs, and the
 * exit command sent to the server. The fixture writes the files and adjusts tile entries; most
 * tests then call Designing, which places a house, caches a design and a player, and starts the
 * designer. The same process-wide state is reached by the tests, the helpers and the designer, so
 * set-up order matters and teardown resets it. Results are read back as text from both the house's
 * piece list and the cached design, which have to agree.
 */
#include "core/hook_tables.h"
#include "core/stub_trace.h"
#include "house/house_design.h"
#include "house/house_design_cache.h"
#include "house/house_design_display.h"
#include "house/house_designer_services.h"
#include "house/house_designer_state.h"
#include "house/house_rule_lists.h"
#include "net/connection.h"
#include "net/connection_registry.h"
#include "resources/tile_data.h"
#include "testkit/house_rule_writer.h"
#include "testkit/install_fixture.h"
#include "testkit/multi_writer.h"
#include "ui/gump_list.h"
#include "world/multi_component_list.h"
#include "world/object_lookup.h"
#include "world/object_updates.h"
#include "world/player_services.h"
#include "world/terrain_services.h"
#include "world/world_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr uint32_t PlayerSerial = 0x00000005u;
// This serial is shared by the world object and its cached design; HouseSerial + 1 serves as a
// house that does not match.
constexpr uint32_t HouseSerial = 0x40000100u;
constexpr int32_t HouseX = 100;
constexpr int32_t HouseY = 100;
// A base other than zero keeps world heights and offsets apart: a piece at offset 7 stands at
// world height 17.
constexpr int32_t HouseZ = 10;
// Multi 1 is the 8 x 8 house; the others are foundations of the sizes their ids name below.
constexpr int32_t EightByEight = 1;
// The same id appears in the stairs rule row and in the multi file, so both have to change
// together.
constexpr int32_t StairBlockMulti = 50;

// The text helpers print graphics in decimal, so these three appear in the expectations as 256,
// 257 and 258.
constexpr uint16_t WallPiece = 0x0100;
constexpr uint16_t FloorPiece = 0x0101;
constexpr uint16_t RoofPiece = 0x0102;
// With a roof offset of 6 this piece rises by 3 where RoofPiece rises by the full 6: placed at 20,
// they land at 23 and 26.
constexpr uint16_t RaisedRoofPiece = 1436;
constexpr uint16_t DoorPiece = 600;
constexpr uint16_t StairBlock = 900;
// The direction pieces 1 to 4 of the stairs entry.
constexpr uint16_t StairNorth = 901;
constexpr uint16_t StairEast = 902;
constexpr uint16_t StairSouth = 903;
constexpr uint16_t StairWest = 904;

// Sizes count tiles, so the two corner pieces lie width - 1 and depth - 1 apart.
struct Foundation {
    int32_t multiId;
    int32_t width;
    int32_t depth;
};
// Corner pieces spanning width columns and depth rows; the designer adds the row south of them.
constexpr Foundation Foundations[] = {
    {EightByEight, 8, 8}, {2, 13, 13}, {3, 14, 5}, {4, 1, 1}, {5, 7, 3}, {6, 6, 4},
};

// Gives each test its own data files, a known terrain centre and the helpers to start a design.
// The helpers are static because they work on process-wide state, which TearDown has to clear for
// the next test.
class HouseDesignerModel : public InstallFixture {
  protected:
    // Writes the multis and rule files before OpenTableAsWritten, then edits the tile entries in
    // memory. Tests need no further files; they place houses by the multi ids written here.
    void SetUp() override {
        InstallFixture::SetUp();
        testkit::WriteRequiredDataFiles(Install());
        testkit::MultiWriter multis;
        for (const Foundation& f : Foundations) {
            // Offsets centred roughly on the house: -3..4 for the 8 x 8 one.
            const int16_t west = static_cast<int16_t>(-(f.width - 1) / 2);
            // Integer division drops the fraction towards zero, so an even size reaches one tile
            // further south or east: depth 4 gives -3 / 2 = -1 and rows -1 to 2, while depth 13
            // gives -6 to 6.
            const int16_t north = static_cast<int16_t>(-(f.depth - 1) / 2);
            // Two opposite corners are enough to span the foundation. For the 1 x 1 one both fall
            // on 0,0. The casts are needed because brace initialisation refuses to narrow int to
            // int16_t.
            multis.Add(f.multiId, {{0x0001, 0, 0, 0, 0},
                                   {WallPiece, west, north, 0, 1},
                                   {WallPiece, static_cast<int16_t>(west + f.width - 1),
                                    static_cast<int16_t>(north + f.depth - 1), 0, 1}});
        }
        // The block sits at the origin and the north piece one row north and 5 higher, so placing
        // the multi at 1,0,0 must yield 901 at 1,-1,5.
        multis.Add(StairBlockMulti, {{StairBlock, 0, 0, 0, 0}, {StairNorth, 0, -1, 5, 0}});
        multis.Write(Install());
        // The row has to contain DoorPiece (600), which the tests expect to be counted as a door.
        testkit::WriteHouseRuleFile(Install() / HouseRuleFileName(HouseRuleKind::Doors),
                                    {{5, 600, 601, 602, 603, 604, 605, 606, 607, 0}});
        // The direction pieces stand in the order north, east, south, west, and the row names
        // StairBlockMulti, tying it to the multi written above.
        testkit::WriteHouseRuleFile(Install() / HouseRuleFileName(HouseRuleKind::Stairs),
                                    {{2, StairBlock, StairNorth, StairEast, StairSouth, StairWest, 905, 906,
                                      907, 908, StairBlockMulti, 0, 0, 0, 0}});
        OpenTableAsWritten();
        TerrainCentre() = {HouseX, HouseY, 0};
        // FloorPiece is left out on purpose: the marker test needs a low piece beside a door of
        // height 20.
        for (const uint16_t tall :
             {WallPiece, DoorPiece, StairBlock, StairNorth, StairEast, StairSouth, StairWest}) {
            StaticTileData[tall].height = 20;
        }
        // The flags let the replacement test tell a roof from a wall standing in the same cell.
        StaticTileData[WallPiece].flags = TileFlags::Wall;
        StaticTileData[RoofPiece].flags = TileFlags::Roof;
        StaticTileData[RaisedRoofPiece].flags = TileFlags::Roof;
        StubCalls().clear();
    }
    // Closing the window ends a design still running, so it comes first, while the state it works
    // on still exists.
    void TearDown() override {
        CloseHouseDesignerGump();
        FlushClosedGumps();
        ResetProcessState();
        InstallFixture::TearDown();
    }

    // Goes through the ordinary object update, with the multi id added to 0x4000 as the graphic.
    // Calling it again reuses the serial, which the limits test does to try one foundation after
    // another.
    static DynamicObject* PlaceHouse(int32_t multiId = EightByEight) {
        ObjectDescription house;
        house.serial = HouseSerial;
        house.graphic = static_cast<uint16_t>(0x4000 + multiId);
        house.x = HouseX;
        house.y = HouseY;
        house.z = HouseZ;
        UpdateWorldObject(house);
        return FindObjectBySerial(HouseSerial);
    }
    // Takes world coordinates and creates the player on first use or after a reset; later calls
    // just move it.
    static void PlacePlayer(int32_t x, int32_t y, int32_t z) {
        if (ThePlayer() == nullptr) {
            // A fatal assertion returns from this helper alone, which must therefore be void; the
            // calling test carries on.
            ASSERT_TRUE(CreatePlayerMobile(PlayerSerial));
        }
        ThePlayer()->x = x;
        ThePlayer()->y = y;
        ThePlayer()->z = z;
    }
    // A house with a cached design, designed by the player standing at its centre on level z.
    static DynamicObject* Designing(int32_t playerZ = HouseZ) {
        // The house, its cached design and the player are all in place before BeginDesign, so the
        // designer starts with the player inside the foundation.
        DynamicObject* house = PlaceHouse();
        auto design = std::make_unique<HouseDesign>(HouseSerial, 1, 1, HouseX, HouseY, HouseZ);
        design->Append({0x0001, 0, 0, 0, 0});
        // The cache takes ownership here, so the design is read back through HouseDesignCache
        // afterwards, as CachedPieces does.
        HouseDesignCache::Add(std::move(design), 1);
        PlacePlayer(HouseX, HouseY, playerZ);
        HouseDesigner::BeginDesign(HouseSerial);
        // Drops the calls recorded while setting up, so a test sees just those it causes itself.
        StubCalls().clear();
        return house;
    }

    // The house's pieces as "graphic x,y,z" in list order.
    static std::vector<std::string> Pieces() {
        // Positions are offsets from the house, not world coordinates: a piece at world 101,102,17
        // reads 1,2,7.
        std::vector<std::string> texts;
        for (const MultiComponentList::Node& node :
             FindObjectBySerial(HouseSerial)->multiComponents->Nodes()) {
            texts.push_back(std::to_string(node.component.Get()->graphic) + " " + std::to_string(node.x) +
                            "," + std::to_string(node.y) + "," + std::to_string(node.z));
        }
        return texts;
    }
    static std::vector<std::string> CachedPieces() {
        // Uses the same format as Pieces, so one expected text can be checked against both lists.
        // It reads the first cached design, which must therefore be the one under test.
        std::vector<std::string> texts;
        for (const HouseDesignComponent& c : HouseDesignCache::Designs().front()->components) {
            texts.push_back(std::to_string(c.graphic) + " " + std::to_string(c.x) + "," +
                            std::to_string(c.y) + "," + std::to_string(c.z));
        }
        return texts;
    }
    // Returns the exact number of matches, so a piece added twice shows up as 2 instead of passing
    // as present.
    static size_t CountOf(const std::vector<std::string>& texts, const std::string& text) {
        return static_cast<size_t>(std::count(texts.begin(), texts.end(), text));
    }
};

TEST_F(HouseDesignerModel, LevelsFollowThePlayersHeightAboveTheBase) {
    const struct {
        // Level 1 starts 7 above the base and each further level 20 higher, so the cases sit on
        // both sides of each step: 26 is still level 1, 27 is level 2. Heights below the base
        // count as level 0 and anything from 67 up as level 4, even though this house has just
        // three floors.
        int32_t rise;
        int32_t floor;
    } cases[] = {{-5, 0}, {0, 0},  {6, 0},  {7, 1},  {26, 1}, {27, 2},
                 {46, 2}, {47, 3}, {66, 3}, {67, 4}, {120, 4}};
    Designing();
    for (const auto& c : cases) {
        PlacePlayer(HouseX, HouseY, HouseZ + c.rise);
        EXPECT_EQ(HouseDesigner::GetCurrentFloor(), c.floor) << "rise " << c.rise;
    }
    // Each range ends one below the start of the next. The top one stops at 86, although a player
    // at 120 is still reported on level 4.
    const int32_t ranges[5][2] = {{0, 6}, {7, 26}, {27, 46}, {47, 66}, {67, 86}};
    for (int32_t level = 0; level < 5; ++level) {
        int32_t low = 0;
        int32_t high = 0;
        HouseDesigner::GetFloorZRange(level, low, high);
        EXPECT_EQ(low, HouseZ + ranges[level][0]) << level;
        EXPECT_EQ(high, HouseZ + ranges[level][1]) << level;
    }
}

TEST_F(HouseDesignerModel, WithoutThePlayerOrOutsideTheFoundationNothingIsDesigned) {
    Designing();
    EXPECT_TRUE(HouseDesigner::IsActive());
    // The 8 x 8 foundation: x -3..4 and y -3..5 (the row for the front steps) around the house.
    const struct {
        // The first two are the north-west and south-east corners; the other four lie one tile
        // beyond the west, east, north and south edges.
        int32_t x;
        int32_t y;
        bool active;
    } places[] = {{-3, -3, true}, {4, 5, true}, {-4, 0, false}, {5, 0, false}, {0, -4, false}, {0, 6, false}};
    for (const auto& p : places) {
        PlacePlayer(HouseX + p.x, HouseY + p.y, HouseZ);
        EXPECT_EQ(HouseDesigner::IsActive(), p.active) << p.x << "," << p.y;
    }

    // The loop left the player outside, so it is moved back in. A rise of 30 gives level 2, which
    // makes the fall to 0 without a player visible.
    PlacePlayer(HouseX, HouseY, HouseZ + 30);
    EXPECT_EQ(HouseDesigner::GetCurrentFloor(), 2);
    TheWorldModel().player.reset();
    EXPECT_FALSE(HouseDesigner::IsActive());
    EXPECT_EQ(HouseDesigner::GetCurrentFloor(), 0);
    // Starting from -1 shows that the call really writes low.
    int32_t low = -1;
    int32_t high = -1;
    HouseDesigner::GetFloorZRange(-1, low, high);
    EXPECT_EQ(HouseZ, low) << "the base is known, the level is not";
}

TEST_F(HouseDesignerModel, FloorCountsAndLimitsFollowTheFoundation) {
    // A side of 14 in either direction gives the fourth floor, while 13 x 13 stays at three. Sizes
    // passed in need no designed house.
    const struct {
        int32_t width;
        int32_t depth;
        int32_t floors;
    } counts[] = {{13, 13, 3}, {14, 5, 4}, {5, 14, 4}, {1, 1, 3}, {14, 14, 4}};
    for (const auto& c : counts) {
        EXPECT_EQ(HouseDesigner::GetFloorCount(c.width, c.depth), c.floors) << c.width << " x " << c.depth;
    }

    const struct {
        int32_t multiId;
        int32_t floors;
        int32_t limit;
    } limits[] = {{EightByEight, 3, 302}, {2, 3, 744}, {3, 4, 443}, {4, 3, 0}, {5, 3, 115}, {6, 3, 125}};
    for (const auto& l : limits) {
        PlaceHouse(l.multiId);
        HouseDesigner::BeginDesign(HouseSerial);
        // Passing -1 for both sizes takes them from the designed house, so multi 3 (14 x 5) must
        // give 4, as the explicit sizes do above.
        EXPECT_EQ(HouseDesigner::GetFloorCount(-1, -1), l.floors) << l.multiId;
        EXPECT_EQ(HouseDesigner::GetMaxComponents(), l.limit) << l.multiId;
        // One door per 20 components, rounded down: 302 allows 15, 115 allows 5, and the limit of
        // 0 for the 1 x 1 foundation allows none.
        EXPECT_EQ(HouseDesigner::GetMaxDoors(-1), l.limit / 20) << l.multiId;
        HouseDesigner::EndDesign();
    }
    EXPECT_EQ(HouseDesigner::GetMaxDoors(302), 15);
    // The last foundation had a limit of 125, so 0 proves that EndDesign dropped it.
    EXPECT_EQ(HouseDesigner::GetMaxComponents(), 0) << "no house designed";
}

TEST_F(HouseDesignerModel, AddingTwiceCountsOnceAndRemovingWhatIsMissingChangesNothing) {
    Designing();
    EXPECT_EQ(HouseDesigner::ComponentCount(), 2) << "the two corner walls";
    // Reading the flag clears it, hence true and then false. Later checks depend on each change
    // being read exactly once.
    EXPECT_TRUE(HouseDesigner::HaveCountsChanged());
    EXPECT_FALSE(HouseDesigner::HaveCountsChanged());

    // Markers use world coordinates: 101,101,17 lies where the floor piece goes (offset 1,1,7) and
    // 101,102,17 where the door goes.
    HouseDesigner::AddFloorMarker(101, 101, 17);
    HouseDesigner::AddFloorMarker(101, 102, 17);
    for (int twice = 0; twice < 2; ++twice) {
        HouseDesigner::AddComponent(HouseSerial, {DoorPiece, 0, 1, 2, 7});
        HouseDesigner::AddComponent(HouseSerial, {FloorPiece, 0, 1, 1, 7});
    }
    EXPECT_EQ(CountOf(Pieces(), "600 1,2,7"), 1u);
    EXPECT_EQ(CountOf(CachedPieces(), "600 1,2,7"), 1u);
    // Two corner walls, one door and one floor: doors count as components too, and four pieces
    // cost 2000, or 500 apiece.
    EXPECT_EQ(HouseDesigner::ComponentCount(), 4);
    EXPECT_EQ(HouseDesigner::DoorCount(), 1);
    EXPECT_EQ(HouseDesigner::GetCost(), 2000);
    EXPECT_TRUE(HouseDesigner::HaveCountsChanged());
    std::vector<std::string> markers;
    for (const Weak<HousePreviewTile>& marker : TheHouseDesignDisplay().floorMarkers) {
        // The display holds weak references, so an entry may be empty and has to be checked before
        // use.
        if (marker.Get() != nullptr && marker->z == 17) {
            markers.push_back(std::to_string(marker->x) + "," + std::to_string(marker->y));
        }
    }
    EXPECT_EQ(markers, std::vector<std::string>{"101,102"})
        << "a low piece takes the marker, a door does not";

    // Comparing the whole list also catches a refused removal that changes the order or drops
    // another piece.
    const std::vector<std::string> before = Pieces();
    StubCalls().clear();
    EXPECT_FALSE(HouseDesigner::RemoveComponent(HouseSerial, {DoorPiece, 0, 1, 2, 8}));
    EXPECT_FALSE(HouseDesigner::RemoveComponent(HouseSerial, {DoorPiece, 5, 1, 2, 7})) << "another hue";
    EXPECT_FALSE(HouseDesigner::RemoveComponent(HouseSerial + 1, {DoorPiece, 0, 1, 2, 7}));
    EXPECT_EQ(Pieces(), before);
    EXPECT_EQ(HouseDesigner::ComponentCount(), 4);
    // The flag was last read after the additions, so false here means that none of the three
    // refusals set it.
    EXPECT_FALSE(HouseDesigner::HaveCountsChanged());
    EXPECT_TRUE(StubCalls().empty());

    EXPECT_TRUE(HouseDesigner::RemoveComponent(HouseSerial, {DoorPiece, 0, 1, 2, 7}));
    EXPECT_EQ(HouseDesigner::ComponentCount(), 3);
    EXPECT_EQ(HouseDesigner::DoorCount(), 0);
    EXPECT_EQ(CountOf(CachedPieces(), "600 1,2,7"), 0u);

    // A graphic beyond the tile table is a flat piece without flags, never a read past the table.
    HouseDesigner::AddComponent(HouseSerial, {0xFFFF, 0, 2, 2, 0});
    EXPECT_EQ(HouseDesigner::ComponentCount(), 4);
}

TEST_F(HouseDesignerModel, ServerRemovalsAtAnOffsetGoThroughTheSameBookkeeping) {
    Designing();
    // A door and a floor share one cell and height without displacing each other, giving 2 + 3 = 5
    // pieces.
    HouseDesigner::AddComponent(HouseSerial, {DoorPiece, 0, 1, 2, 7});
    HouseDesigner::AddComponent(HouseSerial, {FloorPiece, 0, 1, 2, 7});
    HouseDesigner::AddComponent(HouseSerial, {FloorPiece, 0, 1, 2, 27});
    ASSERT_EQ(HouseDesigner::ComponentCount(), 5);

    // Matches by position and exact height, whatever the graphic: both pieces at 7 go and the one
    // at 27 stays, so the count drops from 5 to 3.
    HouseDesigner::RemoveComponentsAtOffset(HouseSerial, 1, 2, 7);
    EXPECT_EQ(CountOf(Pieces(), "600 1,2,7") + CountOf(Pieces(), "257 1,2,7"), 0u);
    EXPECT_EQ(CountOf(CachedPieces(), "600 1,2,7") + CountOf(CachedPieces(), "257 1,2,7"), 0u)
        << "a later notice of the same revision must not bring them back";
    EXPECT_EQ(CountOf(Pieces(), "257 1,2,27"), 1u);
    EXPECT_EQ(HouseDesigner::ComponentCount(), 3);
    EXPECT_EQ(HouseDesigner::DoorCount(), 0);
}

TEST_F(HouseDesignerModel, RoofModeRaisesOnlyThePlayersOwnPlacements) {
    DynamicObject* house = Designing();
    HouseDesignerState& state = TheHouseDesignerState();
    state.roofMode = true;
    state.roofLevelOffset = 6;

    // ReplaceComponentsAt is the player's path and applies the roof offset; AddComponent below
    // leaves the height at 20 although roof mode is on.
    HouseDesigner::ReplaceComponentsAt(house, 1, 1, 20, RoofPiece, 0, 1);
    HouseDesigner::ReplaceComponentsAt(house, 2, 1, 20, RaisedRoofPiece, 0, 1);
    HouseDesigner::AddComponent(HouseSerial, {RoofPiece, 0, 3, 1, 20});
    for (const std::string piece : {"258 1,1,26", "1436 2,1,23", "258 3,1,20"}) {
        EXPECT_EQ(CountOf(Pieces(), piece), 1u) << piece;
        EXPECT_EQ(CountOf(CachedPieces(), piece), 1u) << piece;
    }
    // The grid checker sees the raised heights too: both placements on floor 1, the server's on 0
    // (the foundation's west and north edges lie at offset -3).
    const HouseDesignValidator* validator = HouseDesigner::Validator();
    ASSERT_NE(validator, nullptr);
    // Looks in all three slots of the cell, so the test does not depend on which slot a roof piece
    // is filed under.
    const auto holds = [validator](int32_t x, int32_t y, int32_t floor, uint16_t graphic) {
        const DesignCell& cell = validator->Cell(x, y, floor);
        return cell.floorGraphic == graphic || cell.roofGraphic == graphic || cell.objectGraphic == graphic;
    };
    // Adding 3 turns an offset into a grid index, since the west and north edges at -3 are index
    // 0. Grid floors differ from the player's levels: offset 20 is grid floor 0, though a player
    // at that rise would be on level 1.
    EXPECT_TRUE(holds(1 + 3, 1 + 3, 1, RoofPiece));
    EXPECT_TRUE(holds(2 + 3, 1 + 3, 1, RaisedRoofPiece));
    EXPECT_TRUE(holds(3 + 3, 1 + 3, 0, RoofPiece));

    // The next roof piece at the same cell and height replaces the first, not a wall beside it.
    HouseDesigner::AddComponent(HouseSerial, {WallPiece, 0, 1, 1, 21});
    // The same requested height of 20 has to find the earlier roof at 26, even though the new
    // piece itself lands at 23.
    HouseDesigner::ReplaceComponentsAt(house, 1, 1, 20, RaisedRoofPiece, 0, 7);
    EXPECT_EQ(CountOf(Pieces(), "258 1,1,26"), 0u);
    EXPECT_EQ(CountOf(Pieces(), "1436 1,1,23"), 1u);
    EXPECT_EQ(CountOf(Pieces(), "256 1,1,21"), 1u) << "a roof never replaces a wall";
}

TEST_F(HouseDesignerModel, ErasingAStairPieceClearsItsRunInEachDirection) {
    // The player on level 1; the run starts at the floor's low end, four cells along its axis.
    const int32_t floorZ = 7;
    const struct {
        const char* what;
        std::vector<HouseDesignComponent> stairs;
        // Passed to ClearStairRun as a description. In the first four cases this piece is never
        // added to the house, so the run is worked out from its graphic and position.
        HouseDesignComponent erased;
        // A piece 5 above the floor is the second step, so the run starts one cell behind it: west
        // from x = 1 covers 2, 1, 0, -1. A plain block has no direction and takes it from the
        // piece above: the east piece at x = -1 makes the run -2 to 1.
        std::vector<std::pair<int32_t, int32_t>> cleared;
    } cases[] = {
        {"north, from its first piece", {}, {StairNorth, 0, 0, 2, floorZ}, {{0, 2}, {0, 1}, {0, 0}, {0, -1}}},
        {"south", {}, {StairSouth, 0, 0, -2, floorZ}, {{0, -2}, {0, -1}, {0, 0}, {0, 1}}},
        {"east", {}, {StairEast, 0, -2, 0, floorZ}, {{-2, 0}, {-1, 0}, {0, 0}, {1, 0}}},
        {"west, from its second step",
         {},
         {StairWest, 0, 1, 0, floorZ + 5},
         {{2, 0}, {1, 0}, {0, 0}, {-1, 0}}},
        {"a block under an east piece",
         {{StairEast, 0, -1, 0, floorZ + 5}},
         {StairBlock, 0, -1, 0, floorZ},
         {{-2, 0}, {-1, 0}, {0, 0}, {1, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp runs once for all cases, so world, terrain centre, designer state and cache are
        // reset by hand; otherwise pieces of one case would leak into the next.
        ResetWorldModel();
        TerrainCentre() = {HouseX, HouseY, 0};
        ResetHouseDesignerState();
        HouseDesignCache::Clear();
        Designing(HouseZ + floorZ);
        ASSERT_EQ(HouseDesigner::GetCurrentFloor(), 1);
        for (const auto& [x, y] : c.cleared) {
            HouseDesigner::AddComponent(HouseSerial, {StairBlock, 0, static_cast<int16_t>(x),
                                                      static_cast<int16_t>(y), static_cast<int16_t>(floorZ)});
        }
        for (const HouseDesignComponent& piece : c.stairs) {
            HouseDesigner::AddComponent(HouseSerial, piece);
        }
        // A control block at the same height, which must survive the clearing.
        HouseDesigner::AddComponent(HouseSerial, {StairBlock, 0, 3, 3, static_cast<int16_t>(floorZ)});
        HouseDesigner::ClearStairRun(c.erased);
        const std::vector<std::string> pieces = Pieces();
        for (const auto& [x, y] : c.cleared) {
            const std::string at = std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(floorZ);
            EXPECT_EQ(CountOf(pieces, "900 " + at), 0u) << at;
            // Each cleared cell receives exactly one piece 12788 at floor height, so the run
            // leaves no hole.
            EXPECT_EQ(CountOf(pieces, "12788 " + at), 1u) << at;
        }
        EXPECT_EQ(CountOf(pieces, "900 3,3,7"), 1u) << "outside the run";
    }
}

TEST_F(HouseDesignerModel, ClosingTheWindowOrTheServerEndingTellsTheServerOnce) {
    DestroyAllConnections();
    CreateMainConnection();
    // The exit command (12) of the player, as often as it went out.
    const auto exits = [] {
        const GameConnection* connection = TheMainConnection();
        const std::vector<uint8_t> sent(connection->SendBuffer(),
                                        connection->SendBuffer() + connection->SendCount());
        // Ten bytes: 0xD7, the length 0x000A, PlayerSerial in big-endian order, the command 0x000C
        // and a closing 0x07.
        const std::vector<uint8_t> exit{0xD7, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x05, 0x00, 0x0C, 0x07};
        size_t count = 0;
        for (size_t at = 0; at + exit.size() <= sent.size(); at += exit.size()) {
            count +=
                std::equal(exit.begin(), exit.end(), sent.begin() + static_cast<std::ptrdiff_t>(at)) ? 1 : 0;
        }
        // The buffer has to consist of exit commands and nothing else. Any other byte gives 999,
        // which fails the comparison instead of going unnoticed.
        return sent.size() == count * exit.size() ? count : size_t{999};
    };
    Designing();
    EXPECT_EQ(HouseDesigner::Tool(), HouseDesigner::NeutralTool);
    ASSERT_NE(HouseDesigner::Validator(), nullptr);
    CloseHouseDesignerGump();
    EXPECT_EQ(exits(), 1u);
    EXPECT_EQ(HouseDesigner::DesignedHouse(), 0u);
    EXPECT_EQ(HouseDesigner::Validator(), nullptr);
    EXPECT_FALSE(HouseDesigner::IsActive());

    // The count covers everything in the send buffer, so a fresh connection keeps the first exit
    // out of the second half.
    DestroyAllConnections();
    CreateMainConnection();
    Designing();
    // Ending from this side closes the window as well, and the two together must still send one
    // command, not two.
    HouseDesigner::EndDesign();
    EXPECT_EQ(exits(), 1u);
    EXPECT_EQ(HouseDesigner::Tool(), HouseDesigner::NoTool);
    EXPECT_EQ(HouseDesigner::ComponentCount(), 0);
    HouseDesigner::EndDesign();
    EXPECT_EQ(exits(), 1u) << "no window left to close";
    DestroyAllConnections();
}

TEST_F(HouseDesignerModel, StairBlocksReplaceWhatTheyCoverAndHousesAreFoundByFoundation) {
    DynamicObject* house = Designing();
    // One wall stands exactly where the block will go, the other in the north piece's cell but 45
    // above it.
    HouseDesigner::AddComponent(HouseSerial, {WallPiece, 0, 1, 0, 0});
    HouseDesigner::AddComponent(HouseSerial, {WallPiece, 0, 1, -1, 50});
    HouseDesigner::SetTool(HouseDesigner::StairsTool);
    HouseDesigner::PlaceStairs(StairBlockMulti, 1, 0, 0);
    const std::vector<std::string> pieces = Pieces();
    EXPECT_EQ(CountOf(pieces, "256 1,0,0"), 0u);
    EXPECT_EQ(CountOf(pieces, "900 1,0,0"), 1u);
    EXPECT_EQ(CountOf(pieces, "901 1,-1,5"), 1u);
    EXPECT_EQ(CountOf(pieces, "256 1,-1,50"), 1u) << "above the band";
    // The box takes world coordinates with both ends included, so equal corners select the single
    // position of the north piece, offset 1,-1,5.
    EXPECT_TRUE(HouseDesigner::HasComponentInBox(false, false, true, HouseX + 1, HouseY - 1, HouseZ + 5,
                                                 HouseX + 1, HouseY - 1, HouseZ + 5));
    EXPECT_FALSE(HouseDesigner::HasComponentInBox(false, true, false, HouseX + 1, HouseY - 1, HouseZ,
                                                  HouseX + 1, HouseY, HouseZ + 40));
    EXPECT_NE(HouseDesigner::FindComponentNode({901, 0, 1, -1, 5}, true, true), nullptr);
    EXPECT_EQ(HouseDesigner::FindComponentNode({902, 0, 1, -1, 5}, true, false), nullptr);

    // Takes world coordinates; offset 4,5 is the last tile of the added front row, and x offset 5
    // is just past the east edge.
    EXPECT_EQ(HouseDesigner::FindHouseAt(HouseX + 4, HouseY + 5), house);
    EXPECT_EQ(HouseDesigner::FindHouseAt(HouseX + 5, HouseY), nullptr);
}

} // namespace
