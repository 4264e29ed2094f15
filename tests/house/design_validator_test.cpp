/*
 * Checks how a house design is judged legal or illegal, and how the support table behind that
 * judgement is read from text. The fixture writes small data files, opens them and records system
 * messages. Most tests draw the floors of a house as character pictures, which `Analyse` turns
 * into components of a house in the world before running the validator over them. `Held` turns the
 * validator's cells back into a picture, so input and verdict can be compared cell by cell. Tests
 * that loop over several houses have to empty the world between cases, because components stay on
 * the house. The last three tests leave pictures aside and feed text straight to `SupportTable`.
 */
#include "core/hook_tables.h"
#include "display/system_lines.h"
#include "house/design_validator.h"
#include "house/support_table.h"
#include "resources/tile_data.h"
#include "testkit/install_fixture.h"
#include "testkit/multi_writer.h"
#include "testkit/support_file_writer.h"
#include "world/multi_component_list.h"
#include "world/object_lookup.h"
#include "world/object_updates.h"
#include "world/terrain_services.h"
#include "world/world_model.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The house stands away from the origin with a different value on each axis, so swapped axes or a
// mix-up of world and relative positions changes the results. With z 10, the pieces of floor 0 lie
// at world z 17.
constexpr uint32_t HouseSerial = 0x40000200u;
constexpr int32_t HouseX = 200;
constexpr int32_t HouseY = 300;
constexpr int32_t HouseZ = 10;

constexpr uint16_t Floor = 0x0200;
constexpr uint16_t CrowdingFloor = 6173;
constexpr uint16_t Wall = 0x0100;
constexpr uint16_t WestWall = 0x0101;
constexpr uint16_t NorthWall = 0x0102;
constexpr uint16_t CornerWall = 0x0103;
// Stands, holds nothing above, and joins pieces east and west of it.
constexpr uint16_t Post = 0x0104;
// A tall piece without a support line: it may stand nowhere.
constexpr uint16_t Loose = 0x0105;
constexpr uint16_t Roof = 0x0300;
constexpr uint16_t RaisedRoof = 1436;
constexpr uint16_t StairBlock = 0x0400;

// Columns 3 to 16 of a support line, in the file's order.
enum Column {
    // Each enumerator's value is its index into `SupportFileLine::columns`, which is the file
    // column minus 3: `Kept` is 0 for column 3 and `Corner` is 13 for column 16. Inserting or
    // reordering one shifts the meaning of those after it.
    Kept,
    Standable,
    North1,
    North2,
    East1,
    East2,
    South1,
    South2,
    West1,
    West2,
    Above,
    WestEdge,
    NorthEdge,
    Corner
};

// Builds one support line in which the columns start at 0 and just the listed ones become 1, so a
// test names only the flags it cares about.
testkit::SupportFileLine Line(const char* name, int32_t tile, std::initializer_list<Column> set) {
    testkit::SupportFileLine line{name, tile, {}};
    for (const Column column : set) {
        line.columns[static_cast<size_t>(column)] = 1;
    }
    return line;
}

// Only standing pieces get a line here. Floors, roofs and the stair block have none, and the tests
// still find them legal in the right places. `Wall` and `Post` share links of the first kind, so
// they can join east to west, but `Post` leaves out `Above` and so holds up nothing over it.
std::vector<testkit::SupportFileLine> SupportLines() {
    return {
        Line("wall", Wall, {Standable, Above, North1, East1, South1, West1}),
        Line("westwall", WestWall, {Standable, Above, WestEdge}),
        Line("northwall", NorthWall, {Standable, Above, NorthEdge}),
        Line("corner", CornerWall, {Standable, Above, WestEdge, NorthEdge, Corner}),
        Line("post", Post, {Standable, East1, West1}),
    };
}

// A picture of one floor: rows run north to south, characters west to east.
//   ' ' nothing        '.' floor            ',' crowding floor   'W' wall      '#' wall on floor
//   '|' west wall      '-' north wall       '+' corner wall      'o' post      'x' loose piece
//   'r' roof           'R' roof on floor    's' stair block      'S' wall on a stair block
//   'C' wall on a crowding floor
using Picture = std::vector<std::string>;

// A character may stand for several pieces in one cell, added in the listed order. A character
// without an entry, such as the space, adds nothing. A new symbol needs an entry here and a place
// in the legend above.
const std::map<char, std::vector<uint16_t>>& PiecesOfCharacter() {
    static const std::map<char, std::vector<uint16_t>> pieces = {
        {'.', {Floor}},
        {',', {CrowdingFloor}},
        {'W', {Wall}},
        {'#', {Floor, Wall}},
        {'|', {WestWall}},
        {'-', {NorthWall}},
        {'+', {CornerWall}},
        {'o', {Post}},
        {'x', {Loose}},
        {'r', {Roof}},
        {'R', {Floor, Roof}},
        {'s', {StairBlock}},
        {'S', {StairBlock, Wall}},
        {'C', {CrowdingFloor, Wall}},
    };
    return pieces;
}

// The height of floor f's pieces above the house.
int16_t FloorZ(int32_t floor) {
    // Floor 0 starts at 7 and each further floor 20 higher, so floors 1, 2 and 3 start at 27, 47
    // and 67. These are the same steps that the `LocateCell` cases expect.
    return static_cast<int16_t>(7 + 20 * floor);
}

// A piece at a world position.
HouseDesignComponent Piece(uint16_t graphic, int32_t x, int32_t y, int32_t z) {
    return {graphic, 0, static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z)};
}

// The list is a function static and outlives a single test, so it is cleared in `SetUp` and again
// before each case that checks messages.
std::vector<std::string>& Messages() {
    static std::vector<std::string> messages;
    return messages;
}

// Gives each test a small install on disk, an opened support table, tile data for the piece
// constants and a recorder for system messages. The helpers below then cover the route from a
// picture to a judged house and back to a picture.
class DesignValidatorTest : public InstallFixture {
  protected:
    void SetUp() override {
        InstallFixture::SetUp();
        testkit::WriteRequiredDataFiles(Install());
        testkit::MultiWriter multis;
        multis.Add(1, {{0x0001, 0, 0, 0, 0}});
        multis.Write(Install());
        testkit::WriteSupportFile(Install() / "suppinfo.txt", SupportLines());
        // Has to come after the files are written, since the support table takes its lines from
        // them.
        OpenTableAsWritten();
        // Centres the terrain on the house's own cell. `FreshWorld` repeats this after it resets
        // the world.
        TerrainCentre() = {HouseX, HouseY, 0};
        // A height of 20 equals the step between floors in `FloorZ`, so these pieces are one
        // storey tall. The much lower roof and stair block are also marked by a flag.
        for (const uint16_t tall : {Wall, WestWall, NorthWall, CornerWall, Post, Loose}) {
            StaticTileData[tall].height = 20;
        }
        for (const uint16_t roof : {Roof, RaisedRoof}) {
            StaticTileData[roof].height = 3;
            StaticTileData[roof].flags = TileFlags::Roof;
        }
        StaticTileData[StairBlock].height = 5;
        StaticTileData[StairBlock].flags = TileFlags::Surface;
        Messages().clear();
        // The recorder joins hue, font and text with spaces, so one string comparison checks all
        // three values. The lambda captures nothing and reaches the list through `Messages()`.
        TheSystemLines().showSystemMessage = [](int hue, int font, const char* text) {
            Messages().push_back(std::to_string(hue) + " " + std::to_string(font) + " " + text);
        };
    }
    void TearDown() override {
        // Undoes the setup in reverse: process state is reset first, and the base fixture, which
        // was set up first, is torn down last.
        ResetProcessState();
        InstallFixture::TearDown();
    }

    // A world without the house, for the next case of a table.
    static void FreshWorld() {
        // Without the reset, the pieces of the previous case would still be on the house and be
        // judged along with the new ones.
        ResetWorldModel();
        TerrainCentre() = {HouseX, HouseY, 0};
    }

    // Creates the house the way a world update would and then looks it up by serial. The pointer
    // belongs to the world, so it must not be kept across `FreshWorld`.
    static DynamicObject* PlaceHouse() {
        ObjectDescription house;
        house.serial = HouseSerial;
        house.graphic = 0x4001;
        house.x = HouseX;
        house.y = HouseY;
        house.z = HouseZ;
        UpdateWorldObject(house);
        return FindObjectBySerial(HouseSerial);
    }

    // The house built from the pictures, floor 0 first, on a foundation of the pictures' size whose
    // north-west corner is the house's own cell, then analysed.
    std::unique_ptr<HouseDesignValidator> Analyse(const std::vector<Picture>& floors,
                                                  int32_t floorCount = 0) {
        DynamicObject* house = PlaceHouse();
        EXPECT_NE(house, nullptr);
        int32_t width = 0;
        int32_t depth = 0;
        for (size_t floor = 0; floor < floors.size(); ++floor) {
            const Picture& picture = floors[floor];
            // The foundation takes the longest row and the largest row count over the pictures, so
            // an empty picture adds a floor without changing the size. Trailing spaces matter too:
            // they widen the foundation.
            depth = std::max(depth, static_cast<int32_t>(picture.size()));
            for (size_t y = 0; y < picture.size(); ++y) {
                width = std::max(width, static_cast<int32_t>(picture[y].size()));
                for (size_t x = 0; x < picture[y].size(); ++x) {
                    const auto found = PiecesOfCharacter().find(picture[y][x]);
                    if (found == PiecesOfCharacter().end()) {
                        continue;
                    }
                    for (const uint16_t graphic : found->second) {
                        // The offsets are relative to the house, whose own cell is the picture's
                        // north-west corner. Column 2 of row 1 therefore ends up at world position
                        // 202, 301.
                        house->AddMultiComponent(static_cast<int16_t>(x), static_cast<int16_t>(y),
                                                 FloorZ(static_cast<int32_t>(floor)), graphic, false, 1, 0);
                    }
                }
            }
        }
        // The bounds are inclusive, hence the minus 1: a picture 6 wide spans x 200 to 205. The
        // floor count also decides which floor is the top one, and a `floorCount` of 0 takes the
        // number of pictures.
        auto validator = std::make_unique<HouseDesignValidator>(
            HouseX, HouseY, HouseZ, HouseX, HouseX + width - 1, HouseY, HouseY + depth - 1,
            floorCount > 0 ? floorCount : static_cast<int32_t>(floors.size()));
        // The pieces must already be on the house here, because the verdicts that `Cell`,
        // `IsLegal` and `IsPieceLegal` give afterwards come from this pass.
        validator->Analyze(HouseSerial);
        return validator;
    }

    // What the validator made of a floor: ' ' no piece, 'y' every piece of the cell legal, 'n' not.
    static Picture Held(const HouseDesignValidator& validator, int32_t floor) {
        Picture rows;
        for (int32_t y = 0; y < validator.Height(); ++y) {
            std::string row;
            for (int32_t x = 0; x < validator.Width(); ++x) {
                // The order is x, y, floor, while the loops run row by row to match the layout of
                // a picture.
                const DesignCell& cell = validator.Cell(x, y, floor);
                const bool any = cell.floorGraphic != 0 || cell.roofGraphic != 0 || cell.objectGraphic != 0;
                // A kind that is absent counts as legal, so one illegal piece is enough to turn
                // the cell to 'n'. The test is against 0 and not for 1, because `objectLegal` can
                // also be 2.
                const bool legal = (cell.floorGraphic == 0 || cell.floorLegal != 0) &&
                                   (cell.roofGraphic == 0 || cell.roofLegal != 0) &&
                                   (cell.objectGraphic == 0 || cell.objectLegal != 0);
                row += !any ? ' ' : legal ? 'y' : 'n';
            }
            rows.push_back(row);
        }
        return rows;
    }
};

TEST_F(DesignValidatorTest, OnTheGroundOnlyBordersCrowdedCellsAndLoosePiecesAreIllegal) {
    // Two floors, so that the ground is not the top floor and its stair block may stand.
    const auto validator = Analyse({{
                                        "+-W.r ",
                                        "|..Cx ",
                                        "W#sS, ",
                                        "-R|o. ",
                                    },
                                    {}});
    // Only the north row and the west column act as borders: the plain wall at (2, 0) and the
    // floor tile at (3, 0) fail, while the floor tile at (4, 3) on the south row passes. On row 2,
    // the wall on a stair block fails although the stair block alone is fine. A north wall in the
    // west column, at (0, 3), fails as well.
    EXPECT_EQ(Held(*validator, 0), (Picture{
                                       "yynny ",
                                       "yyynn ",
                                       "nyyny ",
                                       "nyyyy ",
                                   }));
}

// A west wall or a north wall is not enough where the two borders meet. A roof is the exception
// and passes, as it does elsewhere on the north border.
TEST_F(DesignValidatorTest, TheCornerCellTakesOnlyACornerPiece) {
    const struct {
        char piece;
        char held;
    } cases[] = {{'+', 'y'}, {'|', 'n'}, {'-', 'n'}, {'W', 'n'}, {'.', 'n'}, {'r', 'y'}};
    for (const auto& c : cases) {
        FreshWorld();
        const auto validator = Analyse({{std::string(1, c.piece) + " ", "  "}});
        EXPECT_EQ(Held(*validator, 0), (Picture{std::string(1, c.held) + " ", "  "})) << c.piece;
    }
}

// The two rules are tested in neighbouring cells. At (2, 2) the upper floor has a floor tile and a
// wall over the lower stair block. At (3, 2) it has a stair block over an ordinary wall, which
// fails only because floor 1 is the top floor of two.
TEST_F(DesignValidatorTest, StairBlocksForbidWhatStandsAboveThemAndTheTopFloor) {
    const auto validator = Analyse({{
                                        "      ",
                                        " #### ",
                                        " #s## ",
                                        " #### ",
                                    },
                                    {
                                        "      ",
                                        " .... ",
                                        " .#s. ",
                                        " .... ",
                                    }});
    EXPECT_EQ(Held(*validator, 0), (Picture{"      ", " yyyy ", " yyyy ", " yyyy "}));
    // Over the ground's stair block neither the floor nor the wall; the upper stair block on the top floor.
    EXPECT_EQ(Held(*validator, 1), (Picture{"      ", " yyyy ", " ynny ", " yyyy "}));
    // These flags show that the cell is ruled out by the stairs below it, and not merely for want
    // of support.
    EXPECT_EQ(validator->Cell(2, 2, 1).overStairs, 1);
    EXPECT_EQ(validator->Cell(2, 2, 1).noObject, 1);
}

TEST_F(DesignValidatorTest, BorderWallsBelowHoldTheCellBeyondThem) {
    // A west wall holds the cell east of it above, a north wall the cell south of it; a floor tile
    // with nothing under it and no run to a held one falls.
    const auto validator = Analyse({{
                                        "       ",
                                        "       ",
                                        "  | -  ",
                                        "       ",
                                        "       ",
                                    },
                                    {
                                        "       ",
                                        "       ",
                                        "   .   ",
                                        "    .  ",
                                        "      .",
                                    }});
    // The west wall at (2, 2) holds (3, 2) and the north wall at (4, 2) holds (4, 3). The tile at
    // (6, 4) touches neither and falls.
    EXPECT_EQ(Held(*validator, 1), (Picture{"       ", "       ", "   y   ", "    y  ", "      n"}));
}

// Runs of floor tiles on floor 1 between two held cells `apart` cells apart, on row 2 from x 1.
struct FloorRun {
    // Distance between the two end tiles, not the number of tiles: 18 apart means ends at x 1 and
    // 19, with 19 tiles in the run.
    int32_t apart;
    bool held;
};

// The ends stand on holding walls: their floor tiles hold their neighbours as well, so the support
// reaches two cells further than the rays.
TEST_F(DesignValidatorTest, ARunBetweenFloorsOnHoldingWallsHoldsUpTo20CellsApart) {
    for (const FloorRun run : {FloorRun{18, true}, FloorRun{20, true}, FloorRun{21, false}}) {
        FreshWorld();
        // One empty column on each side plus both ends: 21 apart gives a width of 24, which stays
        // within the 32 cells a foundation may have. The west margin also keeps the run off the
        // border column.
        const int32_t width = run.apart + 3;
        const std::string walls = " W" + std::string(static_cast<size_t>(run.apart - 1), ' ') + "W ";
        const std::string floors = " " + std::string(static_cast<size_t>(run.apart + 1), '.') + " ";
        const Picture empty(1, std::string(static_cast<size_t>(width), ' '));
        const auto validator =
            Analyse({{empty[0], empty[0], walls, empty[0]}, {empty[0], empty[0], floors, empty[0]}});
        // At 20 apart the ends are x 1 and 21 and their held neighbours x 2 and 20, which are 18
        // apart and still join. At 21 apart the neighbours are 19 apart, so the 18 tiles between
        // them fall while two at each end stay.
        const std::string expected =
            run.held ? " " + std::string(static_cast<size_t>(run.apart + 1), 'y') + " "
                     : " yy" + std::string(static_cast<size_t>(run.apart - 3), 'n') + "yy ";
        EXPECT_EQ(Held(*validator, 1)[2], expected) << run.apart << " apart";
    }
}

// The ends are held only by the north walls below the row north of them: nothing spreads from them,
// and the rays alone decide.
TEST_F(DesignValidatorTest, ARunBetweenCellsHeldOnlyBySupportHoldsUpTo18CellsApart) {
    // The cases sit right at the limit, so a change of one cell in the reach makes one of them
    // fail.
    for (const FloorRun run : {FloorRun{17, true}, FloorRun{18, true}, FloorRun{19, false}}) {
        FreshWorld();
        const int32_t width = run.apart + 3;
        const std::string walls = " -" + std::string(static_cast<size_t>(run.apart - 1), ' ') + "- ";
        const std::string floors = " " + std::string(static_cast<size_t>(run.apart + 1), '.') + " ";
        const std::string empty(static_cast<size_t>(width), ' ');
        const auto validator = Analyse({{empty, walls, empty, empty}, {empty, empty, floors, empty}});
        // At 19 apart only the two end tiles survive and the 18 between them fall. Unlike in the
        // test before, the tiles next to the ends are not held.
        const std::string expected = run.held
                                         ? " " + std::string(static_cast<size_t>(run.apart + 1), 'y') + " "
                                         : " y" + std::string(static_cast<size_t>(run.apart - 1), 'n') + "y ";
        EXPECT_EQ(Held(*validator, 1)[2], expected) << run.apart << " apart";
    }
}

// The tile at x 1 stands on the wall and holds x 2, but x 2 does not pass the support on, so x 3
// and x 4 fall.
TEST_F(DesignValidatorTest, ARunHeldAtOneEndHoldsOnlyTheNeighbourOfThatEnd) {
    const auto validator = Analyse({{"      ", " W    ", "      "}, {"      ", " .... ", "      "}});
    EXPECT_EQ(Held(*validator, 1), (Picture{"      ", " yynn ", "      "}));
}

// The upper wall stands on the wall below and lends its east link to the first post. That post is
// held only by the link, so it cannot hold the second one, although their links match.
TEST_F(DesignValidatorTest, OnlyPiecesStandingOnTheirOwnFootingLendALink) {
    const auto validator = Analyse({{
                                        "      ",
                                        " W    ",
                                        "      ",
                                    },
                                    {
                                        "      ",
                                        " Woo  ",
                                        "      ",
                                    }});
    EXPECT_EQ(Held(*validator, 1), (Picture{"      ", " yyn  ", "      "}));
    EXPECT_EQ(validator->Cell(1, 1, 1).objectLegal, 1);
    // The value tells the two ways of being legal apart: 1 for a piece on its own footing, 2 for
    // one held through a neighbour's link. Code that asks only whether a piece is legal has to
    // accept both.
    EXPECT_EQ(validator->Cell(2, 1, 1).objectLegal, 2);
    EXPECT_EQ(validator->Cell(3, 1, 1).objectLegal, 0);
}

// Row 1 tests a roof run with one held end: x 1 lies over the wall, x 2 is its neighbour, and x 3
// and x 4 fall. Row 3 has a floor run from x 1 to x 5 held at both ends, which makes the floor
// under the roof at x 2 legal.
TEST_F(DesignValidatorTest, RoofsAreHeldBesideAHeldRoofAndOverALegalFloor) {
    const auto validator = Analyse({{
                                        "        ",
                                        " W    # ",
                                        "        ",
                                        " #   #  ",
                                    },
                                    {
                                        "        ",
                                        " rrrr R ",
                                        "        ",
                                        " .R...  ",
                                    }});
    // The roof over the wall holds its eight neighbours; a roof run needs a held end as a floor run
    // does. On row 3 the roof stands on a floor tile that is legal: that holds it.
    EXPECT_EQ(Held(*validator, 1), (Picture{"        ", " yynn y ", "        ", " yyyyy  "}));
    // The roof has no support of its own, so its legality comes from the floor tile in the same
    // cell alone.
    EXPECT_EQ(validator->Cell(2, 3, 1).roofSupport, 0);
}

// A design with several faults yields a single message, so the order in which cells and kinds are
// checked decides what the player reads. Most cases therefore hold two illegal pieces and pin down
// which one wins.
TEST_F(DesignValidatorTest, TheWholeDesignNamesTheFirstIllegalKind) {
    const struct {
        std::vector<Picture> floors;
        const char* message;
    } cases[] = {
        {{{"    ", " #. ", " .# "}}, nullptr},
        // Floors are checked from the ground up.
        {{{"    ", " .x ", "    "}, {" .  ", "    ", "    "}}, "Illegal Object!"},
        // Cells x outer, y inner: the floor at (1, 0) before the loose piece at (2, 1).
        {{{" .  ", "  x ", "    "}}, "Illegal Floor!"},
        // Within a cell the standing piece first.
        {{{"    ", "#.  ", "    "}}, "Illegal Object!"},
        {{{"    ", " W  ", "    "}, {"    ", "    ", "  r "}}, "Illegal Roof!"},
    };
    for (const auto& c : cases) {
        FreshWorld();
        Messages().clear();
        const auto validator = Analyse(c.floors);
        EXPECT_EQ(validator->IsLegal(), c.message == nullptr);
        if (c.message == nullptr) {
            EXPECT_TRUE(Messages().empty());
        } else {
            // Comparing the whole list also proves that exactly one message was sent. The last
            // case, for example, must leave just "946 1 Illegal Roof!".
            EXPECT_EQ(Messages(), std::vector<std::string>{std::string("946 1 ") + c.message});
        }
    }
}

// `IsPieceLegal` answers from the analysed grid: it finds the cell from the world position and
// reports a fault only if that very graphic is stored there and was judged illegal. A piece it
// cannot match counts as legal.
TEST_F(DesignValidatorTest, PiecesAreFoundByTheirWorldPositionAndRoofShift) {
    const auto validator = Analyse({{"    ", " .W ", "  x ", "    "}, {"    ", "    ", "    ", "    "}});
    const int32_t x = HouseX;
    const int32_t y = HouseY;
    // World height of floor 0: 10 for the house plus 7, so 17. The case 20 higher falls on the
    // empty floor 1, and the one at `HouseZ` + 6 lies just below floor 0.
    const int32_t z = HouseZ + FloorZ(0);
    const struct {
        HouseDesignComponent piece;
        bool legal;
    } cases[] = {
        {Piece(Floor, x + 1, y + 1, z), true},
        {Piece(Wall, x + 2, y + 1, z), true},
        {Piece(Loose, x + 2, y + 2, z), false},
        // Not the piece stored in its cell, or not in the grid at all: nothing to say against it.
        {Piece(Wall, x + 1, y + 2, z), true},
        {Piece(Loose, x + 2, y + 2, z + 20), true},
        {Piece(Loose, x + 2, y + 2, HouseZ + 6), true},
        {Piece(Loose, x - 1, y + 2, z), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(validator->IsPieceLegal(c.piece), c.legal)
            << c.piece.graphic << " at " << c.piece.x - x << "," << c.piece.y - y << ","
            << c.piece.z - HouseZ;
    }
}

// Pins both sides of the floor boundaries. An ordinary piece reaches floor 3 at 67, a roof already
// at 64 and a raised roof at 61, so the shifts are 3 and 6. Height 500 is still floor 3, the top
// of four floors, while anything below floor 0 has no cell.
TEST_F(DesignValidatorTest, HeightsAboveTheHouseGiveTheFloor) {
    // The foundation starts 2 cells north-west of the house, so relative position (1, 1) becomes
    // grid cell (3, 3). `LocateCell` needs only the bounds, which is why `Analyze` is not called
    // here.
    const HouseDesignValidator validator(HouseX, HouseY, HouseZ, HouseX - 2, HouseX + 5, HouseY - 2,
                                         HouseY + 5, 4);
    const struct {
        int32_t z;
        bool roof;
        bool raised;
        int32_t floor;
    } cases[] = {
        {6, false, false, -1}, {7, false, false, 0},  {26, false, false, 0},  {27, false, false, 1},
        {66, false, false, 2}, {67, false, false, 3}, {64, true, false, 3},   {63, true, false, 2},
        {61, true, true, 3},   {60, true, true, 2},   {4, true, false, 0},    {3, true, false, -1},
        {1, true, true, 0},    {0, true, true, -1},   {500, false, false, 3},
    };
    for (const auto& c : cases) {
        const auto cell = validator.LocateCell(1, 1, c.z, true, c.roof, c.raised);
        if (c.floor < 0) {
            EXPECT_FALSE(cell.has_value()) << c.z;
        } else {
            // An assertion that ends the test is needed, because the next line dereferences the
            // optional.
            ASSERT_TRUE(cell.has_value()) << c.z;
            EXPECT_EQ(*cell, (DesignCellIndex{3, 3, c.floor}))
                << c.z << (c.roof ? " roof" : "") << (c.raised ? " raised" : "");
        }
    }
    // World values are made relative first; the grid reaches 32 cells from the foundation's corner
    // whatever the foundation's size.
    EXPECT_EQ(validator.LocateCell(HouseX + 1, HouseY + 1, HouseZ + 7, false, false, false),
              (DesignCellIndex{3, 3, 0}));
    // With the corner at -2, relative 29 is grid index 31, the last of 32, and 30 is one too far.
    // On the other side, -3 would be index -1.
    EXPECT_EQ(validator.LocateCell(29, 29, 7, true, false, false), (DesignCellIndex{31, 31, 0}));
    EXPECT_FALSE(validator.LocateCell(30, 0, 7, true, false, false).has_value());
    EXPECT_FALSE(validator.LocateCell(-3, 0, 7, true, false, false).has_value());
}

// The limits are 32 cells each way and 1 to 4 floors. Beyond them the design as a whole counts as
// illegal but no message is sent, so a caller that must tell the two apart has to ask
// `JudgesAnything`.
TEST_F(DesignValidatorTest, AFoundationOutsideTheGridJudgesNothing) {
    PlaceHouse()->AddMultiComponent(1, 1, 7, Floor, false, 1, 0);
    const struct {
        int32_t width;
        int32_t depth;
        int32_t floors;
        bool judges;
    } cases[] = {{32, 32, 4, true}, {1, 1, 1, true},  {33, 5, 3, false},
                 {5, 33, 3, false}, {5, 5, 0, false}, {5, 5, 5, false}};
    for (const auto& c : cases) {
        Messages().clear();
        HouseDesignValidator validator(HouseX, HouseY, HouseZ, HouseX, HouseX + c.width - 1, HouseY,
                                       HouseY + c.depth - 1, c.floors);
        validator.Analyze(HouseSerial);
        EXPECT_EQ(validator.JudgesAnything(), c.judges) << c.width << " x " << c.depth << " x " << c.floors;
        // The remaining checks apply only to foundations that are not judged.
        if (c.judges) {
            continue;
        }
        EXPECT_FALSE(validator.IsLegal());
        EXPECT_TRUE(Messages().empty()) << "no message for a design that was never judged";
        // The same piece gets opposite answers depending on height: at floor level it is refused
        // because nothing was judged, and below floor 0 it has no cell and passes.
        EXPECT_FALSE(validator.IsPieceLegal(Piece(Floor, HouseX + 1, HouseY + 1, HouseZ + 7)));
        EXPECT_TRUE(validator.IsPieceLegal(Piece(Floor, HouseX + 1, HouseY + 1, HouseZ)))
            << "below the first floor nothing is judged";
    }
    // Bounds given east to west are the same foundation.
    EXPECT_TRUE(HouseDesignValidator(0, 0, 0, 10, 1, 20, 11, 3).JudgesAnything());
}

TEST_F(DesignValidatorTest, ARemovedPieceNoLongerCounts) {
    DynamicObject* house = PlaceHouse();
    // A floor tile in the west border column is illegal, which gives the first analysis something
    // to reject.
    house->AddMultiComponent(0, 1, 7, Floor, false, 1, 0);
    HouseDesignValidator validator(HouseX, HouseY, HouseZ, HouseX, HouseX + 3, HouseY, HouseY + 3, 3);
    validator.Analyze(HouseSerial);
    EXPECT_FALSE(validator.IsLegal());
    ASSERT_TRUE(house->multiComponents->RemoveMatching(Floor, 0, 0, 1, 7));
    // Running the same validator again must start from empty cells. If the earlier results stayed,
    // the removed tile would still make the design illegal.
    validator.Analyze(HouseSerial);
    EXPECT_TRUE(validator.IsLegal());
    EXPECT_EQ(validator.Cell(0, 1, 0).floorGraphic, 0);
}

TEST_F(DesignValidatorTest, WithoutTheSupportFileNoStandingPieceIsLegal) {
    std::filesystem::remove(Install() / "suppinfo.txt");
    // `SetUp` has already loaded the support lines, so the table must be opened again to take in
    // that the file is gone.
    OpenTableAsWritten();
    const auto validator = Analyse({{"    ", " #. ", "    "}});
    EXPECT_EQ(SupportTable::Size(), 0u);
    // The plain floor tile stays legal because floors need no support line, while the wall turns
    // its cell to 'n'.
    EXPECT_EQ(Held(*validator, 0), (Picture{"    ", " ny ", "    "}));
    EXPECT_FALSE(validator->IsLegal());
    EXPECT_EQ(Messages(), std::vector<std::string>{"946 1 Illegal Object!"});
}

TEST_F(DesignValidatorTest, EachFileColumnLandsInItsFlag) {
    using Flag = uint8_t SupportRecord::*;
    // The order must follow the file's columns, since the index into this array is compared with
    // the column index below. The member pointers let one loop check all 14 flags.
    const Flag flags[] = {
        &SupportRecord::column3,     &SupportRecord::standable,       &SupportRecord::north1,
        &SupportRecord::north2,      &SupportRecord::east1,           &SupportRecord::east2,
        &SupportRecord::south1,      &SupportRecord::south2,          &SupportRecord::west1,
        &SupportRecord::west2,       &SupportRecord::holdsFloorAbove, &SupportRecord::westBorder,
        &SupportRecord::northBorder, &SupportRecord::cornerPiece};
    std::vector<testkit::SupportFileLine> lines;
    for (size_t column = 0; column < 14; ++column) {
        testkit::SupportFileLine line{"tile", static_cast<int32_t>(1000 + column), {}};
        // Any value other than 0 sets the flag.
        line.columns[column] = column % 2 == 0 ? 1 : -7;
        lines.push_back(line);
    }
    // Loading replaces the table and does not add to it: `SetUp` loaded five lines, yet the size
    // afterwards is exactly 14.
    SupportTable::LoadText(testkit::SupportFileText(lines));
    ASSERT_EQ(SupportTable::Size(), 14u);
    for (size_t column = 0; column < 14; ++column) {
        const SupportRecord* record = SupportTable::Find(static_cast<int32_t>(1000 + column));
        ASSERT_NE(record, nullptr);
        for (size_t flag = 0; flag < 14; ++flag) {
            // Each tile has one column set, so checking the other 13 flags as well catches two
            // columns that were swapped or run together. The -7 lines must read back as 1, not as
            // their raw value.
            EXPECT_EQ(record->*flags[flag], flag == column ? 1 : 0)
                << "column " << column + 3 << ", flag " << flag;
        }
    }
}

// A usable line has a name, a tile number and 14 whole numbers. Lines that fall short are dropped
// as a whole, so the tiles left are 5, 7 and -4. Text after the last column is ignored, as tile 7
// shows, and a negative tile number is accepted.
TEST_F(DesignValidatorTest, TheSupportFileKeepsTheFirstLineOfATileAndSkipsShortOnes) {
    SupportTable::LoadText("17 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n"
                           "header two\n"
                           "first 5 0 1 0 0 0 0 0 0 0 0 0 0 0 0\n"
                           "second 5 0 0 0 0 0 0 0 0 0 0 0 0 0 1\n"
                           "short 6 0 1 0 0 0 0 0 0 0 0 0 0 0\n"
                           "long 7 0 1 0 0 0 0 0 0 0 0 0 0 0 1 99 and more\n"
                           "letters 8 0 1 0 0 0 0 0 x 0 0 0 0 0 1\n"
                           "9 0 1 0 0 0 0 0 0 0 0 0 0 0 1\n"
                           "\n"
                           "   \n"
                           "negative -4 0 1 0 0 0 0 0 0 0 0 0 0 0 0\n"
                           "huge 10 0 1 0 0 0 0 0 0 0 0 0 0 0 99999999999\n");
    EXPECT_EQ(SupportTable::Size(), 3u);
    ASSERT_NE(SupportTable::Find(5), nullptr);
    EXPECT_EQ(SupportTable::Find(5)->standable, 1) << "the first line of a tile counts";
    // The second line for tile 5 sets the corner flag, so a 0 here proves that the two lines are
    // not merged.
    EXPECT_EQ(SupportTable::Find(5)->cornerPiece, 0);
    EXPECT_EQ(SupportTable::Find(6), nullptr);
    ASSERT_NE(SupportTable::Find(7), nullptr);
    EXPECT_EQ(SupportTable::Find(7)->cornerPiece, 1);
    EXPECT_EQ(SupportTable::Find(8), nullptr);
    EXPECT_NE(SupportTable::Find(-4), nullptr);
    EXPECT_EQ(SupportTable::Find(10), nullptr) << "a number too large for its field spoils the line";
    EXPECT_EQ(SupportTable::Find(17), nullptr) << "the header is skipped";
}

// Each tile has a single link, so a join can come only from the pair under test. `b` lies at `dx`,
// `dy` from `a`, with y growing southwards: at (1, 0) the east link of `a` must meet the west link
// of `b` with the same number.
TEST_F(DesignValidatorTest, PiecesJoinThroughMatchingLinksOfFacingSides) {
    SupportTable::LoadText(testkit::SupportFileText({
        Line("eastone", 1, {East1}),
        Line("westone", 2, {West1}),
        Line("easttwo", 3, {East2}),
        Line("westtwo", 4, {West2}),
        Line("southone", 5, {South1}),
        Line("northone", 6, {North1}),
        Line("northtwo", 7, {North2}),
        Line("southtwo", 8, {South2}),
    }));
    // Swapping the two tiles joins only if the offset is negated too, as {1, 2, 1, 0} and {2, 1,
    // -1, 0} show. First and second links never mix, a zero offset has no facing sides, and tiles
    // without a line, here 0 and 99, do not join.
    const struct {
        int32_t a;
        int32_t b;
        int32_t dx;
        int32_t dy;
        bool joins;
    } cases[] = {
        {1, 2, 1, 0, true},  {2, 1, -1, 0, true}, {1, 2, -1, 0, false}, {3, 4, 1, 0, true},
        {1, 4, 1, 0, false}, {4, 3, -1, 0, true}, {5, 6, 0, 1, true},   {6, 5, 0, -1, true},
        {7, 8, 0, -1, true}, {8, 7, 0, 1, true},  {5, 7, 0, 1, false},  {5, 6, 0, -1, false},
        {1, 2, 0, 0, false}, {0, 2, 1, 0, false}, {1, 99, 1, 0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SupportTable::Connects(c.a, c.b, c.dx, c.dy), c.joins)
            << c.a << " to " << c.b << " at " << c.dx << "," << c.dy;
    }
}

} // namespace
