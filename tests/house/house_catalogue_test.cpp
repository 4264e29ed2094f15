/*
 * Covers the path from a line of a house rule file to the cells the designer shows. The first
 * tests parse single lines without any files; the fixture tests write rule files into a temporary
 * install, call Reload and then query the HouseDesigner functions that count pages, fill cells and
 * find a graphic's entry. Reload has to follow each write, since the queries answer from the
 * loaded lists. Many output values are preset to odd numbers such as -7 or -9, to tell "left
 * untouched" from "set to 0".
 */
#include "core/hook_tables.h"
#include "house/house_designer_services.h"
#include "house/house_rule_lists.h"
#include "house/house_rules.h"
#include "testkit/file_bytes.h"
#include "testkit/house_rule_writer.h"
#include "testkit/install_fixture.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using Cells = HouseDesigner::Cells;

// Reading ends at the first word that does not start with a number, and what was read so far is
// kept. "12abc" still yields 12 but ends the line, while a number too large for 32 bits yields
// nothing, not even a clipped value.
TEST(HouseRuleColumns, ReadSignedNumbersUntilTheFirstThatIsNone) {
    const struct {
        const char* line;
        size_t most;
        std::vector<int32_t> columns;
    } cases[] = {
        {"1 2\t3\n", 10, {1, 2, 3}},
        {"  -4 +5 6", 10, {-4, 5, 6}},
        {"7 8 x 9", 10, {7, 8}},
        {"1 2 3 4", 2, {1, 2}},
        {"12abc 5", 10, {12}},
        {"99999999999 1", 10, {}},
        {"+-3", 10, {}},
        {"", 10, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadRuleColumns(c.line, c.most), c.columns) << c.line;
    }
}

// Each kind's columns with the fewest and one fewer than it needs.
TEST(HouseRuleColumns, EachKindNeedsItsColumns) {
    // The feature mask is the last column and may be missing, so each kind needs fewer columns
    // than a full row has: walls 17 of 18, stairs 14 of 15. A roof may lack its sixteenth graphic
    // as well, 18 of 20.
    const struct {
        HouseRuleKind kind;
        size_t needed;
    } kinds[] = {
        {HouseRuleKind::Walls, 17},  {HouseRuleKind::Floors, 17}, {HouseRuleKind::Doors, 9},
        {HouseRuleKind::Stairs, 14}, {HouseRuleKind::Misc, 11},   {HouseRuleKind::Teleporters, 17},
        {HouseRuleKind::Roof, 18},
    };
    for (const auto& k : kinds) {
        for (const size_t count : {k.needed - 1, k.needed}) {
            std::string line;
            for (size_t column = 0; column < count; ++column) {
                // The columns count up from 1, so a mask wrongly taken from one of them could not
                // be 0.
                line += std::to_string(column + 1) + " ";
            }
            std::unique_ptr<HouseRuleEntry> entry;
            switch (k.kind) {
            case HouseRuleKind::Walls:
                entry = std::make_unique<WallRule>();
                break;
            case HouseRuleKind::Floors:
                entry = std::make_unique<FloorRule>();
                break;
            case HouseRuleKind::Doors:
                entry = std::make_unique<DoorRule>();
                break;
            case HouseRuleKind::Stairs:
                entry = std::make_unique<StairRule>();
                break;
            case HouseRuleKind::Misc:
                entry = std::make_unique<MiscRule>();
                break;
            case HouseRuleKind::Teleporters:
                entry = std::make_unique<TeleporterRule>();
                break;
            case HouseRuleKind::Roof:
                entry = std::make_unique<RoofRule>();
                break;
            }
            EXPECT_EQ(entry->Parse(line), count == k.needed) << HouseRuleFileName(k.kind) << " " << count;
            EXPECT_EQ(entry->featureMask, 0) << "the last column was not read";
        }
    }
}

// The values are chosen so that a shift by one column shows: graphics run from 10 to 17 and the
// alternates start again at 20.
TEST(HouseRuleColumns, FieldsLandWhereTheFilesPutThem) {
    WallRule wall;
    ASSERT_TRUE(wall.Parse("3 7 1061 10 11 12 13 14 15 16 17 20 21 22 23 24 25 8"));
    EXPECT_EQ(wall.category, 3);
    EXPECT_EQ(wall.id, 7);
    EXPECT_EQ(wall.tooltip, 1061);
    EXPECT_EQ(wall.graphics[7], 17);
    EXPECT_EQ(wall.alternates[5], 25);
    EXPECT_EQ(wall.featureMask, 8);

    StairRule stair;
    ASSERT_TRUE(stair.Parse("2 900 901 902 903 904 905 906 907 908 5000 5001 5002 5003 16"));
    EXPECT_EQ(stair.id, 2);
    // The first graphic in a stair row is the block, stored in a slot of its own, so graphics[0]
    // is the second one, 901.
    EXPECT_EQ(stair.graphics[HouseRuleEntry::StairBlockSlot], 900);
    EXPECT_EQ(stair.graphics[0], 901);
    EXPECT_EQ(stair.graphics[7], 908);
    EXPECT_EQ(stair.stairMultis[3], 5003);
    EXPECT_EQ(stair.featureMask, 16);

    RoofRule roof;
    std::string line = "6 0 0";
    for (int graphic = 0; graphic < 15; ++graphic) {
        line += " " + std::to_string(2000 + graphic);
    }
    ASSERT_TRUE(roof.Parse(line)) << "18 columns: graphic 15 and the mask stay 0";
    EXPECT_EQ(roof.graphics[14], 2014);
    EXPECT_EQ(roof.graphics[15], 0);
}

// Wall entries: category, id, tooltip, eight graphics, six alternates, feature mask.
std::vector<int32_t> Wall(int32_t category, int32_t id, int32_t tooltip, int32_t firstGraphic,
                          std::array<int32_t, 6> alternates = {}, int32_t mask = 0) {
    std::vector<int32_t> row{category, id, tooltip};
    for (int32_t g = 0; g < 8; ++g) {
        row.push_back(firstGraphic + g);
    }
    row.insert(row.end(), alternates.begin(), alternates.end());
    row.push_back(mask);
    return row;
}

// Builds a row for floors or teleporters, which have no category or tooltip: id, sixteen graphics
// counting up, mask.
std::vector<int32_t> Sixteen(int32_t id, int32_t firstGraphic, int32_t mask = 0) {
    std::vector<int32_t> row{id};
    for (int32_t g = 0; g < 16; ++g) {
        row.push_back(firstGraphic + g);
    }
    row.push_back(mask);
    return row;
}

class HouseCatalogue : public InstallFixture {
  protected:
    void SetUp() override {
        InstallFixture::SetUp();
        OpenTable();
    }
    void TearDown() override {
        ResetProcessState();
        InstallFixture::TearDown();
    }
    // Replaces one kind's file on disk and does not load it; the test calls Reload once all its
    // files are written.
    void Write(HouseRuleKind kind, const std::vector<std::vector<int32_t>>& rows) {
        testkit::WriteHouseRuleFile(Install() / HouseRuleFileName(kind), rows);
    }
};

TEST_F(HouseCatalogue, OverviewPagesHoldSixteenCategoriesEach) {
    std::vector<std::vector<int32_t>> walls;
    for (int32_t category = 0; category < 17; ++category) {
        // The second entry of each category starts 50 higher, so an overview that took the wrong
        // entry would show it in the graphic.
        walls.push_back(Wall(category, 0, 1000 + category, 100 * category));
        walls.push_back(Wall(category, 1, 0, 100 * category + 50));
    }
    Write(HouseRuleKind::Walls, walls);
    TheHouseRuleLists().Reload();

    // Category -1 stands for the overview, counted by sixteen categories to a page. For a real
    // category the count is its entries, 2 here, and for an unknown one it is 0.
    EXPECT_EQ(HouseDesigner::CountWallPages(-1), 2) << "the seventeenth category opens page 2";
    EXPECT_EQ(HouseDesigner::CountWallPages(3), 2);
    EXPECT_EQ(HouseDesigner::CountWallPages(40), 0);

    Cells graphics;
    graphics.fill(-7);
    Cells tooltips{};
    int32_t mask = -1;
    EXPECT_EQ(HouseDesigner::GetWallCells(-1, 1, false, graphics, mask, &tooltips), 16);
    // Page 1 begins with category 16, whose graphics start at 1600, so the fifth is 1604.
    EXPECT_EQ(graphics[0], 1604) << "the category's fifth graphic";
    EXPECT_EQ(tooltips[0], 1016);
    EXPECT_EQ(graphics[1], -7) << "cells past the last category keep what they held";
    // Page 9 falls back to page 0, where cell 15 is category 15 with 1500 + 4. The tooltips are
    // optional and may be null.
    EXPECT_EQ(HouseDesigner::GetWallCells(-1, 9, false, graphics, mask, nullptr), 16);
    EXPECT_EQ(graphics[15], 1504) << "a page out of range shows the first";
}

TEST_F(HouseCatalogue, EntryCellsWithAndWithoutWallAlternates) {
    Write(HouseRuleKind::Walls,
          {Wall(2, 5, 0, 10, {90, 91, 92, 93, 94, 95}, 8), Wall(2, 6, 0, 30, {0, 81, 82, 0, 0, 0})});
    TheHouseRuleLists().Reload();
    Cells graphics{};
    int32_t mask = 0;
    EXPECT_EQ(HouseDesigner::GetWallCells(2, 5, false, graphics, mask, nullptr), 8);
    EXPECT_EQ((std::vector<int32_t>(graphics.begin(), graphics.begin() + 8)),
              (std::vector<int32_t>{10, 11, 12, 13, 14, 15, 16, 17}));
    EXPECT_EQ(mask, 8);
    // The alternates are not placed in file order: the six go to cells 0, 1, 4, 5, 2 and 6, so 94,
    // the fifth, appears in cell 2. Cells 3 and 7 have no alternate and keep 13 and 17.
    HouseDesigner::GetWallCells(2, 5, true, graphics, mask, nullptr);
    EXPECT_EQ((std::vector<int32_t>(graphics.begin(), graphics.begin() + 8)),
              (std::vector<int32_t>{90, 91, 94, 13, 92, 93, 95, 17}));
    HouseDesigner::GetWallCells(2, 6, true, graphics, mask, nullptr);
    EXPECT_EQ((std::vector<int32_t>(graphics.begin(), graphics.begin() + 8)),
              (std::vector<int32_t>{30, 81, 32, 33, 34, 82, 36, 37}));
    // Unlike an overview page, a missing entry clears the cells and the mask, so nothing of the
    // entry shown before stays behind.
    HouseDesigner::GetWallCells(2, 7, true, graphics, mask, nullptr);
    EXPECT_EQ(graphics[0], 0) << "no such entry";
    EXPECT_EQ(mask, 0);
}

TEST_F(HouseCatalogue, StairCellsStairBlocksAndDirections) {
    Write(HouseRuleKind::Stairs,
          {{4, 900, 901, 902, 903, 904, 905, 906, 907, 908, 5000, 5001, 5002, 5003, 16}});
    TheHouseRuleLists().Reload();
    Cells cells{};
    int32_t mask = 0;
    EXPECT_EQ(HouseDesigner::CountStairEntries(), 1);
    // With the third argument 0 the pieces fill cells 4 to 7 and 10 to 13, followed by the block
    // in 14 and the first piece again in 15. With 1, the four multis take cells 4 to 7 and the
    // rest are cleared.
    HouseDesigner::GetStairCells(4, cells, 0, mask);
    EXPECT_EQ(cells, (Cells{0, 0, 0, 0, 901, 902, 903, 904, 0, 0, 905, 906, 907, 908, 900, 901}));
    EXPECT_EQ(mask, 16);
    HouseDesigner::GetStairCells(4, cells, 1, mask);
    EXPECT_EQ(cells, (Cells{0, 0, 0, 0, 5000, 5001, 5002, 5003, 0, 0, 0, 0, 0, 0, 0, 0}));
    // The multi is chosen by cell, counted from 4: cell 6 gives index 2, which is 5002. Cells of
    // the second row and numbers outside the page give 0.
    EXPECT_EQ(HouseDesigner::GetStairMulti(6, 4), 5002);
    EXPECT_EQ(HouseDesigner::GetStairMulti(12, 4), 0);
    EXPECT_EQ(HouseDesigner::GetStairMulti(16, 4), 0);
    EXPECT_EQ(HouseDesigner::GetStairMulti(-1, 4), 0);

    // The block counts as 0 and the first four pieces as 1 to 4; later pieces, multis and unknown
    // graphics give -1.
    const std::pair<int32_t, int32_t> directions[] = {{900, 0}, {901, 1}, {904, 4}, {905, -1}, {5000, -1}};
    for (const auto& [graphic, direction] : directions) {
        EXPECT_EQ(HouseDesigner::GetStairDirection(graphic), direction) << graphic;
    }
}

TEST_F(HouseCatalogue, APieceIsFoundInTheFirstKindThatListsIt) {
    // These walls cover 400 to 407 and the floors 400 to 415, so 403 is in both and must be
    // reported as a wall, while 410 can be a floor alone.
    Write(HouseRuleKind::Walls, {Wall(1, 3, 0, 400, {0, 0, 0, 0, 0, 777})});
    Write(HouseRuleKind::Floors, {Sixteen(2, 400)});
    Write(HouseRuleKind::Doors, {{5, 600, 601, 602, 603, 604, 605, 606, 607, 0}});
    Write(HouseRuleKind::Teleporters, {Sixteen(1, 700)});
    Write(HouseRuleKind::Roof,
          {{9, 4, 0, 800, 801, 802, 803, 804, 805, 806, 807, 808, 809, 810, 811, 812, 813, 814, 815, 0}});
    TheHouseRuleLists().Reload();
    const struct {
        int32_t graphic;
        bool found;
        int32_t kind, category, id;
        bool alternate;
    } cases[] = {
        {403, true, 1, 1, 3, false},     {410, true, 2, -9, 2, false}, {777, true, 1, 1, 3, true},
        {606, true, 3, -9, 5, false},    {715, true, 6, -9, 1, false}, {815, true, 7, 9, 4, false},
        {999, false, -9, -9, -9, false},
    };
    for (const auto& c : cases) {
        // Set anew for each case, so that a graphic which is not found, like 999, must leave all
        // of them alone.
        int32_t kind = -9, category = -9, id = -9;
        bool alternate = false;
        EXPECT_EQ(HouseDesigner::FindRuleEntryOfGraphic(c.graphic, kind, category, id, alternate), c.found)
            << c.graphic;
        EXPECT_EQ(kind, c.kind) << c.graphic;
        EXPECT_EQ(category, c.category) << c.graphic;
        EXPECT_EQ(id, c.id) << c.graphic;
        EXPECT_EQ(alternate, c.alternate) << c.graphic;
    }
    EXPECT_TRUE(HouseDesigner::IsDoorOrTeleporter(600));
    EXPECT_TRUE(HouseDesigner::IsDoorOrTeleporter(715));
    EXPECT_FALSE(HouseDesigner::IsDoorOrTeleporter(403));
    EXPECT_EQ(HouseDesigner::CountEntries(2), 1);
    EXPECT_EQ(HouseDesigner::CountEntries(1), 0) << "walls are counted by page";

    Cells cells{};
    int32_t mask = -1;
    EXPECT_EQ(HouseDesigner::GetEntryCells(5, 3, cells, mask), 8);
    EXPECT_EQ(cells[7], 607);
    EXPECT_EQ(HouseDesigner::GetEntryCells(2, 2, cells, mask), 16);
    EXPECT_EQ(cells[15], 415);
    // Finds nothing to show, so it reports 8 cells and clears them; cell 0 held 400 from the floor
    // before.
    EXPECT_EQ(HouseDesigner::GetEntryCells(2, 7, cells, mask), 8);
    EXPECT_EQ(cells[0], 0);
}

TEST_F(HouseCatalogue, HeadersShortLinesLongLinesAndMissingFiles) {
    // The first two lines of a rule file are skipped as headers, and a kind whose file does not
    // exist simply has no entries.
    testkit::WriteText(Install() / "doors.txt", "header one\nheader two\n");
    TheHouseRuleLists().Reload();
    EXPECT_EQ(HouseDesigner::CountEntries(3), 0) << "two header lines only";
    EXPECT_EQ(HouseDesigner::CountEntries(6), 0) << "no teleporter file";

    // A door line with eight numbers is dropped; one over 254 characters goes on as a line of its
    // own after the cut.
    const std::string longLine = "1 2 3 4 5 6 7 8 9 " + std::string(240, ' ') + "10 11 12 13 14 15 16 17 18";
    testkit::WriteText(Install() / "doors.txt",
                       "h\nh\n1 2 3 4 5 6 7 8\n" + longLine + "\n2 3 4 5 6 7 8 9 10\n");
    TheHouseRuleLists().Reload();
    // Three entries remain: the first nine numbers of the long line, its tail, and the last line.
    // The nine numbers and the spaces make 258 characters, so the cut after 254 falls among the
    // spaces and no number is split.
    EXPECT_EQ(HouseDesigner::CountEntries(3), 3);
    Cells cells{};
    int32_t mask = 0;
    HouseDesigner::GetEntryCells(10, 3, cells, mask);
    EXPECT_EQ(cells[0], 11) << "the tail of the long line is an entry of its own";
}

TEST_F(HouseCatalogue, RoofCellsCarryTheirFixedTooltips) {
    Write(HouseRuleKind::Roof,
          {{14, 1, 0, 800, 801, 802, 803, 804, 805, 806, 807, 808, 809, 810, 811, 812, 813, 814, 815, 0}});
    TheHouseRuleLists().Reload();
    Cells graphics{};
    Cells tooltips{};
    int32_t mask = 0;
    // The row's own tooltip is 0, so the numbers come from a fixed table chosen by category and
    // id.
    EXPECT_EQ(HouseDesigner::GetRoofCells(14, 1, graphics, mask, tooltips), 16);
    EXPECT_EQ(graphics[3], 803);
    EXPECT_EQ(tooltips, (Cells{0, 1070656, 1070657, 1070658, 1070659, 1070682, 1070683, 0, 0, 1070684,
                               1070685, 1070686, 1070687, 1070688, 0, 0}));

    const struct {
        int32_t category, id;
        size_t cell;
        int32_t tooltip;
    } table[] = {
        {6, 0, 10, 1070650}, {7, 0, 11, 1070652}, {6, 1, 2, 1070659},  {8, 0, 6, 1070680},
        {13, 0, 8, 1070666}, {9, 1, 12, 1070679}, {3, 0, 14, 1070654}, {15, 1, 14, 1070689},
        {16, 0, 0, -5},      {14, 0, 15, -5},
    };
    for (const auto& row : table) {
        Cells cells;
        // Filled for each row of the table, so that -5 marks a cell for which the category and id
        // have no tooltip: such cells are left alone, not set to 0.
        cells.fill(-5);
        HouseDesigner::GetRoofTooltips(row.category, row.id, cells);
        EXPECT_EQ(cells[row.cell], row.tooltip) << row.category << "/" << row.id << " cell " << row.cell;
    }
}

} // namespace
