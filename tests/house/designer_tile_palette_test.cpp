/*
 * Exercises the designer's tile palette against a small install written for each test: rule files,
 * item art, frame gumps and an Art.def replacement. A fake window owns the palette and answers its
 * callbacks, so a click can change the view, rebuild the page and then be read back as slots,
 * tooltips, selected graphic and tool. The drawing tests compose their expected layers from the
 * same pixel formula that filled the art file. Rule lists, designer state and account features sit
 * behind global accessors: rules must be loaded before a view is entered, and state is reset after
 * each test.
 */
#include "core/hook_tables.h"
#include "core/stub_trace.h"
#include "gfx/painter.h"
#include "house/designer_tile_palette.h"
#include "house/house_design_display.h"
#include "house/house_designer_services.h"
#include "house/house_designer_state.h"
#include "house/house_rule_lists.h"
#include "resources/account_features.h"
#include "resources/art_entries.h"
#include "resources/def_tables.h"
#include "resources/hues.h"
#include "testkit/def_file_writer.h"
#include "testkit/file_bytes.h"
#include "testkit/gump_art_writer.h"
#include "testkit/house_rule_writer.h"
#include "testkit/index_writer.h"
#include "testkit/install_fixture.h"
#include "testkit/rle_art_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Palette = DesignerTilePalette;

// Two more than the sixteen cells of an overview page: page 0 is full and page 1 holds categories
// 16 and 17, which the paging test relies on.
constexpr int32_t OverviewCategories = 18;
// Category 0 of the walls has three entries; every other category one.
constexpr int32_t LockedBits = 0x40;

// The floors of page 0, each drawn to show one rule of the cells.
constexpr int32_t SmallFloor = 0x0200;    // 10 x 10 with a transparent border: centred
constexpr int32_t LargeFloor = 0x0201;    // 60 x 70: its left 47 columns and top 58 rows
constexpr int32_t WideFloor = 429;        // 60 x 20: its left 47 columns in a short cell
constexpr int32_t ReplacedFloor = 0x0203; // no art of its own: art.def draws 0x0204 in hue 33
constexpr int32_t ReplacementFloor = 0x0204;
constexpr int32_t TallWall = 0x0300; // 20 x 130: its top 120 rows in a tall cell
constexpr int32_t ReplacementHue = 33;

// graphic is numbered as in the rule files; the art index and Art.def hold the same piece at
// 0x4000 + graphic.
struct Art {
    int32_t graphic;
    int width;
    int height;
};
constexpr int32_t LockedFloor = 0x0260;
// The drawing tests pick entries by position (Arts[4] is TallWall, Arts[5] LockedFloor), so new
// ones belong at the end. ReplacedFloor must stay out, or it would have a picture without Art.def.
constexpr Art Arts[] = {{SmallFloor, 14, 14},     {LargeFloor, 60, 70}, {WideFloor, 60, 20},
                        {ReplacementFloor, 8, 6}, {TallWall, 20, 130},  {LockedFloor, 5, 5}};

// The frame pieces of the views, each a 3 x 2 block of its own colour.
constexpr int32_t DecorationArts[] = {22003, 22004, 22400, 22401, 22402, 22403, 22405, 22406, 22407};
// Multiplies before dividing, so neighbouring ids differ by about 132: 22003 gives 1057 * 3 / 8 +
// 1 = 397. The + 1 keeps a colour from being 0, which the expected layers use for "nothing drawn".
uint16_t DecorationColour(int32_t id) {
    return static_cast<uint16_t>(0x0421 * (id - 22000) / 8 + 1);
}

// A recognisable pixel for every place of a picture, never 0; SmallFloor has a 2-pixel clear border.
uint16_t ArtPixel(const Art& art, int x, int y) {
    // Leaves x and y from 2 to 11 opaque, the 10 x 10 middle that the palette has to find and
    // centre.
    if (art.graphic == SmallFloor && (x < 2 || y < 2 || x >= 12 || y >= 12)) {
        return 0;
    }
    // The mask clears the lowest and the highest bit and the 1 is added afterwards, so the result
    // is odd and lies between 1 and 0x7FFF. LargeFloor at (0, 0) gives (0x0201 & 0x7FFE) + 1 =
    // 0x0201.
    return static_cast<uint16_t>(1 + ((x * 7 + y * 131 + art.graphic) & 0x7FFE));
}

std::vector<uint16_t> ArtPixels(const Art& art) {
    std::vector<uint16_t> pixels(static_cast<size_t>(art.width * art.height));
    for (int y = 0; y < art.height; ++y) {
        for (int x = 0; x < art.width; ++x) {
            pixels[static_cast<size_t>(y * art.width + x)] = ArtPixel(art, x, y);
        }
    }
    return pixels;
}

// The designer window as the palette sees it: a change of view refreshes, a refresh rebuilds the page.
class FakeWindow : public TilePaletteHost {
  public:
    // The palette must know the new view before Refresh rebuilds the page, or the slots would be
    // filled from the old list. The log in views lets a test prove that a click asked for no
    // change of view.
    void SetView(int32_t view) override {
        palette.EnterView(view);
        views.push_back(view);
        Refresh();
    }
    void Refresh() override {
        ++refreshes;
        palette.RebuildPage();
    }
    bool IsAlternateChecked() const override { return alternate; }
    void CheckAlternate() override { alternate = true; }
    void UncheckErase() override { erase = false; }

    // Constructed before the fields below it, so a palette constructor that called back into the
    // window would reach members that are not initialised yet.
    Palette palette{*this};
    std::vector<int32_t> views;
    int32_t refreshes = 0;
    bool alternate = false;
    // Starts checked so that the palette's UncheckErase call leaves a visible trace.
    bool erase = true;
};

std::vector<int32_t> Row(std::initializer_list<int32_t> values) {
    return values;
}

class DesignerTilePaletteTest : public InstallFixture {
  protected:
    // Everything is written to disk first, then opened and loaded, and the first view is entered
    // last because its page is built from the loaded rule lists.
    void SetUp() override {
        InstallFixture::SetUp();
        testkit::WriteRequiredDataFiles(Install());
        WriteRules();
        testkit::IndexWriter art;
        for (const Art& a : Arts) {
            art.Add(0x4000 + a.graphic, testkit::EncodeRleArt(a.width, a.height, ArtPixels(a)));
        }
        art.Write(Install() / "artidx.mul", Install() / "art.mul");
        testkit::IndexWriter gumps;
        for (const int32_t id : DecorationArts) {
            // Six pixels of one colour fill the 3 x 2 block, so a frame piece can be recognised by
            // colour alone.
            const std::vector<uint16_t> block(6, DecorationColour(id));
            testkit::AddGumpArt(gumps, id, 3, 2, block);
        }
        gumps.Write(Install() / "gumpidx.mul", Install() / "gumpart.mul");
        testkit::WriteText(Install() / "Art.def",
                           testkit::DefFileText({testkit::DefDefinition(
                               0x4000 + ReplacedFloor, {0x4000 + ReplacementFloor}, ReplacementHue)}));
        OpenTableAsWritten();
        // A fatal failure here leaves SetUp at once, and gtest then skips the test body instead of
        // running it on half-loaded tables.
        ASSERT_TRUE(DefTables::LoadAll());
        TheHouseRuleLists().Reload();
        // Drops the calls recorded while loading, so that a test sees just those it causes itself.
        StubCalls().clear();
        window.SetView(Palette::WallCategoriesView);
    }
    // Undoes SetUp in reverse: the process-wide state goes first, while the install directory of
    // the base fixture still exists.
    void TearDown() override {
        ResetProcessState();
        InstallFixture::TearDown();
    }

    // Wall rows are category, id, tooltip, eight graphics, six alternates and the feature mask, 18
    // columns in all. The positions matter: the fifth graphic is column 7 counted from 0, and a
    // value moved by one column lands in another cell.
    void WriteRules() const {
        std::vector<std::vector<int32_t>> walls;
        for (int32_t category = 0; category < OverviewCategories; ++category) {
            // The overview shows a category by its entry's fifth graphic.
            walls.push_back(Row({category, 0, 1061100 + category, 0x1000 + category, 0, 0, 0,
                                 0x1100 + category, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
        }
        // Two more entries of category 0, which the overview does not show; the second with alternates.
        walls.push_back(Row({0, 1, 0, TallWall, WideFloor, 0x1202, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
        // The alternates start at column 11, so 0x1390 and 0x1391 replace 0x1300 and 0x1301 in
        // cells 0 and 1 when the alternate box is checked.
        walls.push_back(Row({0, 2, 0, 0x1300, 0x1301, 0, 0, 0, 0, 0, 0, 0x1390, 0x1391, 0, 0, 0, 0, 0}));
        testkit::WriteHouseRuleFile(Install() / HouseRuleFileName(HouseRuleKind::Walls), walls);
        // Each floor row is one page: id, sixteen graphics, mask. Page 0 tests drawing, page 1
        // carries LockedBits, and page 2 lets a backward wrap be told from a forward step.
        testkit::WriteHouseRuleFile(
            Install() / HouseRuleFileName(HouseRuleKind::Floors),
            {Row({0, SmallFloor, LargeFloor, WideFloor, ReplacedFloor, 0, 0, 0, 0, 0x0250, 0, 0, 0, 0, 0, 0,
                  0, 0}),
             Row({1, LockedFloor, 0x0261, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, LockedBits}),
             Row({2, 0x0270, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})});
        testkit::WriteHouseRuleFile(Install() / HouseRuleFileName(HouseRuleKind::Doors),
                                    {Row({0, 0x0400, 0x0401, 0, 0, 0, 0, 0, 0, 0})});
        // id, block, the eight pieces, the four stair blocks' multis, the feature mask.
        testkit::WriteHouseRuleFile(Install() / HouseRuleFileName(HouseRuleKind::Stairs),
                                    {Row({0, 0x0500, 0x0501, 0x0502, 0x0503, 0x0504, 0x0505, 0x0506, 0x0507,
                                          0x0508, 61, 62, 63, 64, LockedBits})});
        // Misc: category 0 in the overview; category 1 named there too, but without any entry of its own.
        testkit::WriteHouseRuleFile(Install() / HouseRuleFileName(HouseRuleKind::Misc),
                                    {Row({0, 0, 1062000, 0, 0, 0, 0, 0x0600, 0, 0, 0, 0}),
                                     Row({5, 0, 1062001, 0, 0, 0, 0, 0x0601, 0, 0, 0, 0})});
        testkit::WriteHouseRuleFile(Install() / HouseRuleFileName(HouseRuleKind::Teleporters),
                                    {Row({0, 0x0700, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})});
        testkit::WriteHouseRuleFile(Install() / HouseRuleFileName(HouseRuleKind::Roof),
                                    {Row({0, 0, 1063000, 0x0800, 0x0801, 0x0802, 0x0803, 0x0804, 0, 0,
                                          0, 0, 0,       0,      0,      0,      0,      0,      0, 0})});
    }

    Palette& palette() { return window.palette; }
    // The middle of a cell.
    static int32_t CellX(int32_t cell) { return 132 + 47 * (cell % 8) + 20; }
    // With sixteen slots the rows span y 36 to 95 and 96 to 155, so 60 and 120 fall into different
    // rows. With eight slots one row covers the whole height and 60 suits each cell.
    static int32_t CellY(int32_t cell, bool sixteen) { return sixteen && cell >= 8 ? 120 : 60; }
    // The layout is read before the click is delivered, so a click that itself switches the layout
    // still lands on the intended cell.
    void Click(int32_t cell) {
        palette().ClickPalette(CellX(cell), CellY(cell, palette().HasSixteenSlots()));
    }

    // gtest builds a new fixture for each test, so page numbers, view log and check boxes do not
    // carry over from one test to the next.
    FakeWindow window;
};

// The points sit on both sides of the borders: x 132 to 507 and y 36 to 155 belong to the grid, 47
// pixels to a column. For (460, 97), (460 - 132) / 47 = 6, which is cell 6 with eight slots and
// cell 6 + 8 = 14 with sixteen.
TEST_F(DesignerTilePaletteTest, PointsFindTheirCellsInBothLayouts) {
    const struct {
        int32_t x;
        int32_t y;
        int32_t sixteen;
        int32_t eight;
    } points[] = {
        {131, 50, -1, -1}, {132, 36, 0, 0},    {178, 95, 0, 0},   {179, 95, 1, 1},    {178, 96, 8, 0},
        {507, 155, 15, 7}, {508, 100, -1, -1}, {200, 35, -1, -1}, {200, 156, -1, -1}, {460, 97, 14, 6},
    };
    for (const auto& p : points) {
        window.SetView(Palette::FloorsView);
        EXPECT_EQ(palette().CellAt(p.x, p.y), p.sixteen) << p.x << "," << p.y;
        window.SetView(Palette::DoorsView);
        EXPECT_EQ(palette().CellAt(p.x, p.y), p.eight) << p.x << "," << p.y;
    }
}

// Overviews count pages by sixteen categories (18 walls make 2), while the plain lists give each
// entry its own page (3 floors make 3). The stairs show 0 in slot 0 because their cells start at
// slot 4.
TEST_F(DesignerTilePaletteTest, EachViewShowsItsListWithItsLayoutAndPageCount) {
    const struct {
        int32_t view;
        bool sixteen;
        int32_t pages;
        int32_t firstGraphic;
        int32_t firstTooltip;
    } views[] = {
        {Palette::WallCategoriesView, true, 2, 0x1100, 1061100},
        {Palette::FloorsView, true, 3, SmallFloor, 0},
        {Palette::DoorsView, false, 1, 0x0400, 0},
        {Palette::StairsView, true, 1, 0, 0},
        {Palette::MiscCategoriesView, true, 1, 0x0600, 1062000},
        {Palette::TeleportersView, true, 1, 0x0700, 0},
        {Palette::RoofCategoriesView, true, 1, 0x0804, 1063000},
        {Palette::CommandsView, false, 0, 0, 0},
    };
    for (const auto& v : views) {
        window.SetView(v.view);
        EXPECT_EQ(palette().HasSixteenSlots(), v.sixteen) << v.view;
        EXPECT_EQ(palette().PageCount(), v.pages) << v.view;
        EXPECT_EQ(palette().SlotGraphic(0), v.firstGraphic) << v.view;
        EXPECT_EQ(palette().SlotTooltip(0), v.firstTooltip) << v.view;
    }
    // The stairs page: the designs in the first row, the single pieces in the second.
    window.SetView(Palette::StairsView);
    // Slot 4 holds the first of the eight pieces and slot 14 the block itself; slots 0 to 3 stay
    // empty.
    EXPECT_EQ(palette().SlotGraphic(4), 0x0501);
    EXPECT_EQ(palette().SlotGraphic(14), 0x0500);
}

// Relies on SetUp having left the palette in the wall overview, on page 0.
TEST_F(DesignerTilePaletteTest, PagesWrapAroundInBothDirections) {
    EXPECT_EQ(palette().PageCount(), 2);
    palette().NextPage();
    EXPECT_EQ(palette().Page(Palette::List::Walls), 1);
    EXPECT_EQ(palette().SlotGraphic(0), 0x1100 + 16)
        << "the second overview page starts at the 17th category";
    // Page 1 has two categories, so slot 2 must not still show 0x1102 from page 0. GetWallCells
    // leaves unused cells as they were, which means they have to be emptied before a page is
    // filled.
    EXPECT_EQ(palette().SlotGraphic(2), 0);
    palette().NextPage();
    EXPECT_EQ(palette().Page(Palette::List::Walls), 0);
    palette().PreviousPage();
    EXPECT_EQ(palette().Page(Palette::List::Walls), 1);

    window.SetView(Palette::FloorsView);
    // Stepping back from page 0 goes to the last of three pages, 2, whose graphic 0x0270 proves
    // that the slots were rebuilt along with the number.
    palette().PreviousPage();
    EXPECT_EQ(palette().Page(Palette::List::Floors), 2);
    EXPECT_EQ(palette().SlotGraphic(0), 0x0270);
    palette().NextPage();
    EXPECT_EQ(palette().Page(Palette::List::Floors), 0);
    EXPECT_EQ(palette().Page(Palette::List::Walls), 1) << "each list keeps its own page";

    // A list without entries stays on page 0 either way.
    TheHouseRuleLists().Clear();
    // The view is entered after the lists are cleared so that the palette counts zero pages. A
    // plain step back from 0 would then give -1, and a wrap by remainder would divide by zero.
    window.SetView(Palette::TeleportersView);
    palette().PreviousPage();
    EXPECT_EQ(palette().Page(Palette::List::Teleporters), 0);
    palette().NextPage();
    EXPECT_EQ(palette().Page(Palette::List::Teleporters), 0);
}

// Inside a category each entry is a page of eight cells, so the three entries of category 0 make
// three pages and two steps reach entry 2.
TEST_F(DesignerTilePaletteTest, ACategoryOpensOnItsFirstPageAndAnEmptyOneNotAtAll) {
    Click(0);
    EXPECT_EQ(palette().View(), Palette::WallsView);
    EXPECT_EQ(palette().Category(), 0);
    EXPECT_EQ(palette().PageCount(), 3);
    EXPECT_FALSE(palette().HasSixteenSlots());
    EXPECT_EQ(palette().SlotGraphic(0), 0x1000);
    palette().NextPage();
    palette().NextPage();
    EXPECT_EQ(palette().SlotGraphic(0), 0x1300);
    window.alternate = true;
    // Changing the flag does not touch the slots by itself; the page is filled anew by the
    // refresh.
    window.Refresh();
    EXPECT_EQ(palette().SlotGraphic(0), 0x1390) << "the alternate toggle shows the alternates";
    EXPECT_EQ(palette().PageCount(), 3) << "the count stays across page turns";

    // Misc cell 1 names category 1, which holds nothing.
    window.SetView(Palette::MiscCategoriesView);
    // SetView has just logged its own change, so the log is emptied before the click that must not
    // add to it.
    window.views.clear();
    // The second misc row belongs to category 5 but takes overview cell 1. A click opens the
    // category with the number of the cell, and category 1 has no entry to show.
    Click(1);
    EXPECT_EQ(palette().View(), Palette::MiscCategoriesView);
    EXPECT_TRUE(window.views.empty());
    Click(0);
    EXPECT_EQ(palette().View(), Palette::MiscView);
    EXPECT_EQ(palette().SlotGraphic(4), 0x0600);

    window.SetView(Palette::RoofCategoriesView);
    Click(0);
    EXPECT_EQ(palette().View(), Palette::RoofsView);
    EXPECT_EQ(palette().Category(), 0);
}

// Each case clicks one cell and reads back the selected graphic, the tool, the armed target and
// the erase box. The armed text serves as part of the failure message.
TEST_F(DesignerTilePaletteTest, ClickingAPieceArmsTheToolOfItsList) {
    const struct {
        int32_t view;
        int32_t cell;
        int32_t selected;
        int32_t tool;
        const char* armed;
    } cases[] = {
        {Palette::FloorsView, 1, LargeFloor, 0, "HouseDesigner::BeginPlacing"},
        {Palette::DoorsView, 1, 0x0401, 0, "HouseDesigner::BeginPlacing"},
        {Palette::TeleportersView, 0, 0x0700, 0, "HouseDesigner::BeginPlacing"},
        // No feature test on the stairs page: its first row gives the stair block's multi.
        {Palette::StairsView, 4, 61, 3, "HouseDesigner::BeginStairs"},
        {Palette::StairsView, 14, 0x0500, 4, "HouseDesigner::BeginPlacing"},
    };
    for (const auto& c : cases) {
        window.SetView(c.view);
        // Box, call log and target are put back before each click, so a case cannot pass on what
        // the one before it left behind.
        window.erase = true;
        StubCalls().clear();
        TheHouseDesignDisplay().targetArmed = false;
        Click(c.cell);
        EXPECT_EQ(TheHouseDesignerState().selectedGraphic, c.selected) << c.view;
        EXPECT_EQ(HouseDesigner::Tool(), c.tool) << c.view;
        EXPECT_TRUE(TheHouseDesignDisplay().targetArmed) << c.view << " " << c.armed;
        EXPECT_FALSE(window.erase) << c.view;
    }
    // Still on the stairs page, where slot 0 is empty; the expected 0x0500 is the selection of the
    // last case, so the order of the table matters.
    Click(0);
    EXPECT_EQ(TheHouseDesignerState().selectedGraphic, 0x0500) << "an empty cell does nothing";

    window.SetView(Palette::WallCategoriesView);
    Click(0);
    // The first click opened category 0 and this one picks slot 4 of its first entry, the same
    // 0x1100 that stood for the category in the overview.
    Click(4);
    EXPECT_EQ(TheHouseDesignerState().selectedGraphic, 0x1100);
    EXPECT_EQ(HouseDesigner::Tool(), 2) << "walls are placed with the wall tool";
}

TEST_F(DesignerTilePaletteTest, APageTheAccountMayNotUseIsGreyAndSelectsNothing) {
    window.SetView(Palette::FloorsView);
    palette().NextPage();
    ASSERT_TRUE(palette().IsPageLocked());
    StubCalls().clear();
    Click(0);
    EXPECT_EQ(TheHouseDesignerState().selectedGraphic, -1);
    EXPECT_TRUE(StubCalls().empty());
    EXPECT_EQ(palette().PaletteTooltip(CellX(0), CellY(0, true)), Palette::LockedPageTooltip);
    // Cell 9 is empty on this page and still gives the tooltip, because the lock belongs to the
    // whole page and not to a piece.
    EXPECT_EQ(palette().PaletteTooltip(CellX(9), CellY(9, true)), Palette::LockedPageTooltip);

    // No refresh follows, so the palette has to compare the page's mask with the account's
    // features each time it is asked.
    AccountFeatures::SetFeatureWord(LockedBits);
    EXPECT_FALSE(palette().IsPageLocked());
    EXPECT_EQ(palette().PaletteTooltip(CellX(0), CellY(0, true)), std::nullopt);
    Click(0);
    EXPECT_EQ(TheHouseDesignerState().selectedGraphic, LockedFloor);

    window.SetView(Palette::WallCategoriesView);
    EXPECT_EQ(palette().PaletteTooltip(CellX(1), CellY(1, true)), 1061101);
    EXPECT_EQ(palette().PaletteTooltip(CellX(8), CellY(8, true)), 1061108);
    // x 100 lies left of the grid, which begins at 132, so there is no cell to take a tooltip
    // from.
    EXPECT_EQ(palette().PaletteTooltip(100, 50), std::nullopt);
}

TEST_F(DesignerTilePaletteTest, APickedPieceShowsItsPageAndIsSelected) {
    // The arguments are graphic, kind, category, entry id and alternate flag, as
    // FindRuleEntryOfGraphic reports them. Entry 2 is the third of category 0, hence page 2.
    palette().ShowCatalogueEntry(0x1391, 1, 0, 2, 1);
    EXPECT_EQ(palette().View(), Palette::WallsView);
    EXPECT_EQ(palette().Category(), 0);
    EXPECT_EQ(palette().Page(Palette::List::Walls), 2);
    EXPECT_TRUE(window.alternate);
    EXPECT_EQ(palette().SlotGraphic(1), 0x1391) << "the page follows the picked piece and its alternates";
    EXPECT_EQ(TheHouseDesignerState().selectedGraphic, 0x1391);
    EXPECT_EQ(HouseDesigner::Tool(), 2);

    palette().ShowCatalogueEntry(0x0802, 7, 0, 0, 0);
    EXPECT_EQ(palette().View(), Palette::RoofsView);
    EXPECT_EQ(palette().Category(), 0);
    // The roof row has a tooltip of its own, 1063000, for the overview; inside the category the
    // cells show fixed numbers instead.
    EXPECT_EQ(palette().SlotTooltip(2), 1070642);
    EXPECT_EQ(HouseDesigner::Tool(), 0);

    // The page is turned even though it is locked, but the selection stays with the roof piece
    // picked before.
    palette().ShowCatalogueEntry(0x0261, 2, 0, 1, 0);
    EXPECT_EQ(palette().Page(Palette::List::Floors), 1);
    EXPECT_EQ(TheHouseDesignerState().selectedGraphic, 0x0802) << "the floors' page is locked";

    // Armed by hand, so that the check below can tell a palette that disarms from one that merely
    // does not arm.
    TheHouseDesignDisplay().targetArmed = true;
    palette().ShowCatalogueEntry(0x0503, 4, 0, 0, 0);
    EXPECT_EQ(palette().View(), Palette::StairsView);
    EXPECT_FALSE(TheHouseDesignDisplay().targetArmed) << "the targeting is put away";
    EXPECT_EQ(TheHouseDesignerState().selectedGraphic, 0x0802);
}

// Bounds are left, top, right, bottom, with both ends included. In a 4 x 3 picture the pixel at
// index 1 * 4 + 2 gives {2, 1, 2, 1}, and a picture without pixels gives its whole area, {0, 0, 3,
// 2}.
TEST(OpaqueBoundsOfPictures, EachSideFallsBackToTheEdgeWithoutPixels) {
    const std::vector<uint16_t> empty(12, 0);
    std::vector<uint16_t> one(12, 0);
    one[1 * 4 + 2] = 5;
    std::vector<uint16_t> corners(12, 0);
    corners[0] = 1;
    corners[11] = 1;
    const std::vector<uint16_t> full(12, 9);
    EXPECT_EQ(FindOpaqueBounds(empty.data(), 4, 3), (OpaqueBounds{0, 0, 3, 2}));
    EXPECT_EQ(FindOpaqueBounds(one.data(), 4, 3), (OpaqueBounds{2, 1, 2, 1}));
    EXPECT_EQ(FindOpaqueBounds(corners.data(), 4, 3), (OpaqueBounds{0, 0, 3, 2}));
    EXPECT_EQ(FindOpaqueBounds(full.data(), 4, 3), (OpaqueBounds{0, 0, 3, 2}));
}

// The expected pictures are put together here from the art's own pixels: each picture cut to its
// opaque part and to the cell, and centred in it.
class PalettePicture {
  public:
    // Keeps a reference, so the picture has to outlive this helper.
    explicit PalettePicture(Image16& picture) : picture_(picture) {}
    // The art's pixels from (fromX, fromY), width x height of them, with their top-left at (x, y).
    void Put(const Art& art, int fromX, int fromY, int width, int height, int x, int y) {
        // Clear pixels are skipped and leave the target as it was. Nothing is clipped, so the
        // caller must pass an area that fits the picture.
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                const uint16_t pixel = ArtPixel(art, fromX + column, fromY + row);
                if (pixel != 0) {
                    picture_.pixels[static_cast<size_t>((y + row) * picture_.width + x + column)] = pixel;
                }
            }
        }
    }

  private:
    Image16& picture_;
};

// Offsets are half of the space left over, rounded down: a 10 x 10 picture in a 47 x 60 cell
// starts at (18, 25).
TEST_F(DesignerTilePaletteTest, PicturesMatchPixelByPixel) {
    window.SetView(Palette::FloorsView);
    Image16 layer(640, 172);
    palette().DrawPalette(layer);

    Image16 expected(640, 172);
    PalettePicture put(expected);
    // Cell 0: the 10 x 10 opaque middle of a 14 x 14 picture, centred in the 47 x 60 cell at (132, 36).
    put.Put(Arts[0], 2, 2, 10, 10, 132 + 18, 36 + 25);
    // Cell 1: the left 47 columns and top 58 rows of 60 x 70.
    put.Put(Arts[1], 0, 0, 47, 58, 179, 36 + 1);
    // Cell 2: graphic 429 in a short cell keeps its left 47 columns too.
    put.Put(Arts[2], 0, 0, 47, 20, 226, 36 + 20);
    // Cell 3: the art.def replacement, in its hue: the replacement's shape drawn through the hue.
    Image16 hued(8, 6);
    // The hued picture is drawn on a canvas of its own size with the same painter, then copied
    // into place. The test thus checks which art, hue and position are used, not the hue's
    // arithmetic.
    Painter huePainter(hued.View());
    huePainter.SetHue(HueEntryOf(ReplacementHue));
    huePainter.DrawRle(Blit_HueAll, GetArtEntry(0x4000 + ReplacementFloor), 0, 0);
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 8; ++column) {
            expected.pixels[static_cast<size_t>((36 + 27 + row) * 640 + 273 + 19 + column)] =
                hued.pixels[static_cast<size_t>(row * 8 + column)];
        }
    }
    // Cell 8 (graphic 0x0250) has no art and stays empty.
    EXPECT_EQ(layer.pixels, expected.pixels);

    // Tall cells: graphic 429 keeps its right 47 columns, a tall picture its top 120 rows.
    window.SetView(Palette::WallCategoriesView);
    // Opens category 0, and the page turn then reaches the entry with TallWall and WideFloor. Its
    // third graphic, 0x1202, has no art and must leave cell 2 empty.
    Click(0);
    palette().NextPage();
    ASSERT_EQ(palette().SlotGraphic(0), TallWall);
    Image16 wallLayer(640, 172);
    palette().DrawPalette(wallLayer);
    Image16 wallExpected(640, 172);
    PalettePicture putWall(wallExpected);
    putWall.Put(Arts[4], 0, 0, 20, 120, 132 + 13, 36);
    // Here 60 - 47 = 13 columns are cut from the left, and (120 - 20) / 2 = 50 rows stay free
    // above.
    putWall.Put(Arts[2], 13, 0, 47, 20, 179, 36 + 50);
    EXPECT_EQ(wallLayer.pixels, wallExpected.pixels);
}

TEST_F(DesignerTilePaletteTest, ALockedPageIsDrawnInGrey) {
    window.SetView(Palette::FloorsView);
    palette().NextPage();
    ASSERT_TRUE(palette().IsPageLocked());
    Image16 layer(640, 172);
    palette().DrawPalette(layer);
    // The 5 x 5 picture centred in cell 0: at (132 + 21, 36 + 27).
    Image16 grey(5, 5);
    Painter painter(grey.View());
    // Hue 995 is what a locked page is drawn in; (47 - 5) / 2 = 21 and (60 - 5) / 2 = 27 place the
    // picture at (153, 63).
    painter.SetHue(HueEntryOf(995));
    painter.DrawRle(Blit_HueAll, GetArtEntry(0x4000 + LockedFloor), 0, 0);
    Image16 expected(640, 172);
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 5; ++column) {
            expected.pixels[static_cast<size_t>((63 + row) * 640 + 153 + column)] =
                grey.pixels[static_cast<size_t>(row * 5 + column)];
        }
    }
    EXPECT_EQ(layer.pixels, expected.pixels);

    AccountFeatures::SetFeatureWord(LockedBits);
    Image16 unlocked(640, 172);
    // The same page is drawn again without a rebuild, so the colour must follow the feature word
    // at drawing time.
    palette().DrawPalette(unlocked);
    EXPECT_EQ(unlocked.PixelAt(153, 63), ArtPixel(Arts[5], 0, 0));
}

TEST_F(DesignerTilePaletteTest, A565LayerGetsItsPixelsConverted) {
    window.SetView(Palette::FloorsView);
    Image16 layer(640, 172, PixelLayout::Rgb565);
    palette().DrawPalette(layer);
    const uint16_t source = ArtPixel(Arts[1], 0, 0);
    // Red and green move up one bit and blue stays, leaving the new lowest green bit 0: 0x0201
    // becomes 0x0401. The point (179, 37) is the first pixel of cell 1, one row below its top
    // edge.
    EXPECT_EQ(layer.PixelAt(179, 37), static_cast<uint16_t>(((source & 0xFFE0) << 1) | (source & 0x1F)));
}

// Door pages change frames at fixed numbers: page 0 has eight pieces, page 15 two and pages 16 and
// 18 the same four. Whole layers are compared, so a piece too many fails too.
TEST_F(DesignerTilePaletteTest, ViewsAndDoorPagesHaveTheirFramePieces) {
    struct Piece {
        int32_t art;
        int32_t x;
        int32_t y;
    };
    const struct {
        int32_t view;
        int32_t doorPage;
        std::vector<Piece> pieces;
    } cases[] = {
        {Palette::WallsView, 0, {{22003, 152, 0}, {22004, 218, 4}}},
        {Palette::MiscView, 0, {{22003, 152, 0}}},
        {Palette::RoofsView, 0, {{22003, 152, 0}, {22004, 383, 4}}},
        {Palette::DoorsView,
         0,
         {{22400, 151, 39},
          {22401, 196, 39},
          {22402, 219, 133},
          {22403, 266, 136},
          {22403, 357, 136},
          {22405, 404, 133},
          {22406, 431, 39},
          {22407, 474, 39}}},
        {Palette::DoorsView, 15, {{22402, 219, 133}, {22405, 404, 133}}},
        {Palette::DoorsView, 16, {{22405, 245, 39}, {22407, 290, 39}, {22400, 337, 39}, {22402, 380, 39}}},
        {Palette::DoorsView, 18, {{22405, 245, 39}, {22407, 290, 39}, {22400, 337, 39}, {22402, 380, 39}}},
        {Palette::FloorsView, 0, {}},
        {Palette::WallCategoriesView, 0, {}},
    };
    for (const auto& c : cases) {
        window.SetView(c.view);
        // Set after the view is entered, and without a refresh. The install has one door entry, so
        // the pieces must follow the page number alone and not the number of pages.
        palette().SetPage(Palette::List::Doors, c.doorPage);
        Image16 layer(640, 172);
        palette().DrawDecorations(layer);
        Image16 expected(640, 172);
        for (const Piece& piece : c.pieces) {
            for (int32_t y = piece.y; y < piece.y + 2; ++y) {
                for (int32_t x = piece.x; x < piece.x + 3; ++x) {
                    expected.pixels[static_cast<size_t>(y * 640 + x)] = DecorationColour(piece.art);
                }
            }
        }
        EXPECT_EQ(layer.pixels, expected.pixels) << "view " << c.view << ", door page " << c.doorPage;
    }
}

} // namespace
