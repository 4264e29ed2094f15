/*
 * Shows one page of the house designer's tile catalogue as a grid of cells and turns clicks into a
 * selected piece, a stair or an opened category. RebuildPage fills the slots, tooltips and feature
 * bits for the current view and page; drawing, clicks and tooltips then work from those, so a new
 * view or page takes effect only once it is rebuilt. Page numbers are kept per list, and a
 * category view shares its number with the view it opens. Changes of view and refreshes go through
 * host_.
 */
#include "house/designer_tile_palette.h"

#include "gfx/painter.h"
#include "gfx/span_painters.h"
#include "house/house_designer_services.h"
#include "house/house_designer_state.h"
#include "resources/account_features.h"
#include "resources/art_entries.h"
#include "resources/def_tables.h"
#include "resources/gump_art.h"
#include "resources/hues.h"

#include <algorithm>

namespace {

constexpr int32_t StaticArtOffset = 0x4000;
// The palette's cells in window coordinates: eight columns of 47 pixels, one row of 120-pixel cells
// or two rows of 60-pixel ones.
constexpr int32_t PaletteLeft = 132;
// Exclusive, as is the bottom: 132 + 8 * 47 = 508 and 36 + 120 = 156.
constexpr int32_t PaletteRight = 508;
constexpr int32_t PaletteTop = 36;
constexpr int32_t PaletteBottom = 156;
constexpr int32_t CellWidth = 47;
constexpr int32_t ShortCellHeight = 60;
constexpr int32_t TallCellHeight = 120;
constexpr int32_t SecondRowTop = 97;
// A point this low falls into the second row.
constexpr int32_t SecondRowHitTop = 96;
constexpr int32_t ShortPictureHeight = 58;
constexpr int32_t Columns = 8;
// The grey of a page the account may not use.
constexpr uint16_t LockedHue = 995;
// A wide piece whose interesting side is its right one.
constexpr int32_t RightAlignedGraphic = 429;

constexpr int32_t PlaceTool = 0;
constexpr int32_t WallTool = 2;
constexpr int32_t StairBlockTool = 3;
constexpr int32_t StairPieceTool = 4;

using Cells = HouseDesigner::Cells;

struct Position {
    int32_t x;
    int32_t y;
};

// In the sixteen-cell layout, cell 10 is column 2 of the second row, at x 132 + 47 * 2 = 226 and y
// 97.
Position CellOrigin(int32_t cell, bool sixteen) {
    const int32_t column = cell % Columns;
    const bool secondRow = sixteen && cell >= Columns;
    return {PaletteLeft + CellWidth * column, secondRow ? SecondRowTop : PaletteTop};
}

// Moves red and green of a 555 pixel up one bit and leaves blue in place; the lowest green bit
// stays 0 and the source's top bit is dropped. White, 0x7FFF, becomes 0xFFDF.
uint16_t To565(uint16_t pixel) {
    return static_cast<uint16_t>(((pixel & 0xFFE0) << 1) | (pixel & 0x1F));
}

// The art id a cell draws and its hue: art.def replaces only art the art file lacks.
void ArtOfGraphic(int32_t graphic, int32_t& artId, uint16_t& hue) {
    artId = graphic + StaticArtOffset;
    hue = 0;
    const DefTable* table = DefTables::Get(DefTableSlot::Art);
    const auto key = static_cast<uint16_t>(artId);
    // Without a table or an entry, the graphic's own art is kept with hue 0, which DrawCell draws
    // unhued unless the page is locked.
    if (const DefEntry* entry = table != nullptr ? table->Find(key) : nullptr) {
        artId = table->Lookup(key, 0);
        hue = static_cast<uint16_t>(entry->value);
    }
}

struct GumpPiece {
    int32_t art;
    int32_t x;
    int32_t y;
};

void DrawPieces(Image16& layer, std::initializer_list<GumpPiece> pieces) {
    Painter painter(layer.View());
    for (const GumpPiece& piece : pieces) {
        DrawGumpArt(painter, Blit_CopyKeyed, piece.art, piece.x, piece.y);
    }
}

} // namespace

// Pixels of value 0 count as empty, and the edges returned are inclusive. A 4 by 3 picture with
// one pixel set at (2, 1) gives left 2, top 1, right 2, bottom 1; a blank one gives the whole
// area, 0, 0, 3, 2.
OpaqueBounds FindOpaqueBounds(const uint16_t* pixels, int32_t width, int32_t height) {
    int32_t left = width;
    int32_t top = height;
    int32_t right = -1;
    int32_t bottom = -1;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            if (pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] == 0) {
                continue;
            }
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return {left < width ? left : 0, top < height ? top : 0, right >= 0 ? right : width - 1,
            bottom >= 0 ? bottom : height - 1};
}

// A category view and the view it opens map to one list and so share a page number. Negative and
// unknown views fall to Walls, so callers check view_ before they change a page.
DesignerTilePalette::List DesignerTilePalette::ListOfView(int32_t view) {
    switch (view) {
    case FloorsView:
        return List::Floors;
    case DoorsView:
        return List::Doors;
    case StairsView:
        return List::Stairs;
    case MiscCategoriesView:
    case MiscView:
        return List::Misc;
    case TeleportersView:
        return List::Teleporters;
    case RoofsView:
    case RoofCategoriesView:
        return List::Roofs;
    default:
        return List::Walls;
    }
}

// The zero count makes the next RebuildPage count the pages again, and the emptied slots make
// clicks do nothing until then. The stored page numbers are kept.
void DesignerTilePalette::EnterView(int32_t view) {
    pageCount_ = 0;
    slotGraphics_.fill(0);
    view_ = view;
}

int32_t& DesignerTilePalette::CurrentPage() {
    return pages_[static_cast<size_t>(ListOfView(view_))];
}

// A page with no feature bits is open to every account. The bits belong to the page last built by
// RebuildPage.
bool DesignerTilePalette::IsPageLocked() const {
    return pageFeatureBits_ != 0 && !AccountFeatures::HasBits(static_cast<uint32_t>(pageFeatureBits_));
}

// The entry numbers 2, 3 and 6 must match those in RebuildPage, or the count would belong to
// another list than the cells. In the category views category_ is -1 once RebuildPage has run, so
// the count is then for the categories themselves.
int32_t DesignerTilePalette::CountPagesOfView() const {
    switch (view_) {
    case WallCategoriesView:
    case WallsView:
        return HouseDesigner::CountWallPages(category_);
    case FloorsView:
        return HouseDesigner::CountEntries(2);
    case DoorsView:
        return HouseDesigner::CountEntries(3);
    case StairsView:
        return HouseDesigner::CountStairEntries();
    case MiscCategoriesView:
    case MiscView:
        return HouseDesigner::CountMiscPages(category_);
    case TeleportersView:
        return HouseDesigner::CountEntries(6);
    case RoofsView:
    case RoofCategoriesView:
        return HouseDesigner::CountRoofPages(category_);
    default:
        return 0;
    }
}

void DesignerTilePalette::RebuildPage() {
    Cells graphics{};
    Cells tooltips{};
    int32_t bits = 0;
    const int32_t page = view_ >= 0 ? CurrentPage() : 0;
    const bool alternates = host_.IsAlternateChecked();
    switch (view_) {
    case WallCategoriesView:
        category_ = -1;
        HouseDesigner::GetWallCells(-1, page, alternates, graphics, bits, &tooltips);
        break;
    case WallsView:
        HouseDesigner::GetWallCells(category_, page, alternates, graphics, bits, nullptr);
        break;
    case FloorsView:
        HouseDesigner::GetEntryCells(page, 2, graphics, bits);
        break;
    case DoorsView:
        HouseDesigner::GetEntryCells(page, 3, graphics, bits);
        break;
    case StairsView:
        HouseDesigner::GetStairCells(page, graphics, 0, bits);
        break;
    case MiscCategoriesView:
        category_ = -1;
        HouseDesigner::GetMiscCells(-1, page, graphics, bits, &tooltips);
        break;
    case MiscView:
        HouseDesigner::GetMiscCells(category_, page, graphics, bits, nullptr);
        break;
    case TeleportersView:
        HouseDesigner::GetEntryCells(page, 6, graphics, bits);
        break;
    case RoofsView:
        HouseDesigner::GetRoofCells(category_, page, graphics, bits, tooltips);
        break;
    case RoofCategoriesView:
        category_ = -1;
        HouseDesigner::GetRoofCells(-1, page, graphics, bits, tooltips);
        break;
    default:
        break;
    }
    slotGraphics_ = graphics;
    slotTooltips_ = tooltips;
    pageFeatureBits_ = bits;
    // The wall, door and misc piece views use eight tall cells; the other views use two rows of
    // eight. Drawing and hit testing both follow this flag, so they must see the same value.
    sixteenSlots_ = view_ >= 0 && view_ != WallsView && view_ != DoorsView && view_ != MiscView;
    if (view_ < 0) {
        return;
    }
    // The category views always count again; the others once per view.
    const bool categoryView =
        view_ == WallCategoriesView || view_ == MiscCategoriesView || view_ == RoofCategoriesView;
    if (categoryView || pageCount_ == 0) {
        pageCount_ = CountPagesOfView();
    }
}

void DesignerTilePalette::DrawPalette(Image16& layer) const {
    if (view_ < 0) {
        return;
    }
    const int32_t cells = sixteenSlots_ ? Slots : Columns;
    for (int32_t cell = 0; cell < cells; ++cell) {
        DrawCell(layer, cell);
    }
}

void DesignerTilePalette::DrawCell(Image16& layer, int32_t cell) const {
    const int32_t graphic = slotGraphics_[static_cast<size_t>(cell)];
    // Graphics come from the rule files: only those with a static art id are drawn.
    if (graphic <= 0 || graphic + StaticArtOffset > 0xFFFF) {
        return;
    }
    int32_t artId = 0;
    uint16_t hue = 0;
    ArtOfGraphic(graphic, artId, hue);
    if (IsPageLocked()) {
        hue = LockedHue;
    }
    const RleImage* art = GetArtEntry(artId);
    if (art == nullptr || art->Width() <= 0 || art->Height() <= 0) {
        return;
    }
    // The art is drawn by itself first, because its visible bounds are needed to crop and centre
    // it.
    Image16 scratch(static_cast<uint16_t>(art->Width()), static_cast<uint16_t>(art->Height()));
    Painter painter(scratch.View());
    if (hue != 0) {
        painter.SetHue(HueEntryOf(hue));
        painter.DrawRle(Blit_HueAll, art, 0, 0);
    } else {
        painter.DrawRle(Blit_Copy, art, 0, 0);
    }
    const OpaqueBounds bounds = FindOpaqueBounds(scratch.pixels.data(), scratch.width, scratch.height);
    int32_t left = bounds.left;
    int32_t width = bounds.right - bounds.left + 1;
    // Too wide a picture is cropped, not scaled. Bounds 10 to 79 keep columns 10 to 56; for
    // graphic 429 in the eight-cell layout left becomes 79 - 47 + 1 = 33, which keeps 33 to 79.
    if (width > CellWidth) {
        if (!sixteenSlots_ && graphic == RightAlignedGraphic) {
            left = bounds.right - CellWidth + 1;
        }
        width = CellWidth;
    }
    // Too tall a picture loses its lower part, since copying starts at bounds.top. The 58-pixel
    // limit leaves at least one pixel free above and below in a 60-pixel cell.
    const int32_t height =
        std::min(bounds.bottom - bounds.top + 1, sixteenSlots_ ? ShortPictureHeight : TallCellHeight);
    const Position origin = CellOrigin(cell, sixteenSlots_);
    const int32_t x = origin.x + (CellWidth - width) / 2;
    const int32_t y = origin.y + ((sixteenSlots_ ? ShortCellHeight : TallCellHeight) - height) / 2;
    const bool to565 = layer.layout == PixelLayout::Rgb565;
    for (int32_t row = 0; row < height; ++row) {
        for (int32_t column = 0; column < width; ++column) {
            const uint16_t pixel = scratch.PixelAt(left + column, bounds.top + row);
            const int32_t targetX = x + column;
            const int32_t targetY = y + row;
            // Empty pixels leave the layer's background visible, and the range tests keep writes
            // inside a layer smaller than the palette.
            if (pixel == 0 || targetX < 0 || targetY < 0 || targetX >= layer.width ||
                targetY >= layer.height) {
                continue;
            }
            layer.pixels[static_cast<size_t>(targetY) * layer.width + static_cast<size_t>(targetX)] =
                to565 ? To565(pixel) : pixel;
        }
    }
}

void DesignerTilePalette::DrawDecorations(Image16& layer) const {
    switch (view_) {
    case WallsView:
        DrawPieces(layer, {{22003, 152, 0}, {22004, 218, 4}});
        break;
    case MiscView:
        DrawPieces(layer, {{22003, 152, 0}});
        break;
    case RoofsView:
        DrawPieces(layer, {{22003, 152, 0}, {22004, 383, 4}});
        break;
    case DoorsView: {
        const int32_t page = Page(List::Doors);
        // The order counts: a page that passes both tests gets this first set.
        if (HouseDesigner::IsDoorPage16To18(page)) {
            DrawPieces(layer, {{22405, 245, 39}, {22407, 290, 39}, {22400, 337, 39}, {22402, 380, 39}});
        } else if (HouseDesigner::IsDoorPage15Or16(page)) {
            DrawPieces(layer, {{22402, 219, 133}, {22405, 404, 133}});
        } else {
            DrawPieces(layer, {{22400, 151, 39},
                               {22401, 196, 39},
                               {22402, 219, 133},
                               {22403, 266, 136},
                               {22403, 357, 136},
                               {22405, 404, 133},
                               {22406, 431, 39},
                               {22407, 474, 39}});
        }
        break;
    }
    default:
        break;
    }
}

// Returns a cell for any point inside the palette, even over an empty slot, and -1 outside it.
// With sixteen slots, (230, 100) is column 2, as 226 <= 230 < 273, in the second row, so cell 10;
// with eight tall cells it is cell 2.
int32_t DesignerTilePalette::CellAt(int32_t x, int32_t y) const {
    if (x < PaletteLeft || x >= PaletteRight || y < PaletteTop || y >= PaletteBottom) {
        return -1;
    }
    int32_t column = 0;
    while (x >= PaletteLeft + CellWidth * (column + 1)) {
        ++column;
    }
    return sixteenSlots_ && y >= SecondRowHitTop ? column + Columns : column;
}

void DesignerTilePalette::SelectPiece(int32_t graphic, int32_t tool) {
    TheHouseDesignerState().selectedGraphic = graphic;
    HouseDesigner::SetTool(tool);
    HouseDesigner::BeginPlacing();
}

void DesignerTilePalette::OpenCategory(int32_t cell) {
    const List list = ListOfView(view_);
    // Category numbers run on across pages, 16 to a page: cell 5 on page 2 is category 37.
    const int32_t category = Page(list) * Slots + cell;
    int32_t pages = 0;
    int32_t opened = WallsView;
    switch (list) {
    case List::Walls:
        pages = HouseDesigner::CountWallPages(category);
        break;
    case List::Misc:
        pages = HouseDesigner::CountMiscPages(category);
        opened = MiscView;
        break;
    default:
        pages = HouseDesigner::CountRoofPages(category);
        opened = RoofsView;
        break;
    }
    if (pages == 0) {
        return;
    }
    // Until now the list's page number was that of the categories page. It is reset only after
    // category was computed from it, and before SetView, so that the opened view begins at page 0.
    category_ = category;
    SetPage(list, 0);
    host_.SetView(opened);
}

void DesignerTilePalette::ClickPalette(int32_t x, int32_t y) {
    const int32_t cell = CellAt(x, y);
    if (cell < 0 || view_ < 0) {
        return;
    }
    const int32_t graphic = slotGraphics_[static_cast<size_t>(cell)];
    if (graphic == 0) {
        return;
    }
    switch (view_) {
    case WallCategoriesView:
    case MiscCategoriesView:
    case RoofCategoriesView:
        OpenCategory(cell);
        return;
    case StairsView:
        // The upper row starts a whole stair, chosen by column and page rather than by the slot's
        // graphic; the lower row selects the single piece shown.
        if (cell < Columns) {
            TheHouseDesignerState().selectedGraphic = HouseDesigner::GetStairMulti(cell, Page(List::Stairs));
            HouseDesigner::SetTool(StairBlockTool);
            HouseDesigner::BeginStairs();
        } else {
            SelectPiece(graphic, StairPieceTool);
        }
        host_.UncheckErase();
        return;
    default:
        if (IsPageLocked()) {
            return;
        }
        SelectPiece(graphic, view_ == WallsView ? WallTool : PlaceTool);
        host_.UncheckErase();
        return;
    }
}

std::optional<int32_t> DesignerTilePalette::PaletteTooltip(int32_t x, int32_t y) const {
    const int32_t cell = CellAt(x, y);
    if (cell < 0) {
        return std::nullopt;
    }
    // On a locked page each cell gives this same tooltip, empty ones included.
    if (IsPageLocked()) {
        return LockedPageTooltip;
    }
    // Only the category views and the roof view fill the tooltips, so on other pages this is 0 and
    // no tooltip appears.
    const int32_t tooltip = slotTooltips_[static_cast<size_t>(cell)];
    return tooltip != 0 ? std::optional<int32_t>(tooltip) : std::nullopt;
}

// A list without pages stays on page 0.
void DesignerTilePalette::NextPage() {
    if (view_ >= 0) {
        const int32_t count = CountPagesOfView();
        int32_t& page = CurrentPage();
        page = page + 1 >= count ? 0 : page + 1;
    }
    host_.Refresh();
}

void DesignerTilePalette::PreviousPage() {
    if (view_ >= 0) {
        const int32_t count = CountPagesOfView();
        int32_t& page = CurrentPage();
        // Wraps from the first page to the last: with 5 pages, 0 goes to 4. The max keeps the page
        // at 0 when the count is 0, where count - 1 would give -1.
        page = page - 1 < 0 ? std::max(count - 1, 0) : page - 1;
    }
    host_.Refresh();
}

// Jumps to the page of a known catalogue entry and, if the page is not locked, picks its graphic
// up for placing. The page, and the category where there is one, are stored before SetView, so
// whatever that call triggers sees the new values.
void DesignerTilePalette::ShowCatalogueEntry(int32_t graphic, int32_t kind, int32_t category, int32_t entry,
                                             int32_t alternate) {
    switch (kind) {
    case 1:
        category_ = category;
        SetPage(List::Walls, entry);
        host_.SetView(WallsView);
        if (alternate != 0) {
            host_.CheckAlternate();
        }
        break;
    case 2:
        SetPage(List::Floors, entry);
        host_.SetView(FloorsView);
        break;
    case 3:
        SetPage(List::Doors, entry);
        host_.SetView(DoorsView);
        break;
    case 4:
        SetPage(List::Stairs, entry);
        host_.SetView(StairsView);
        // For stairs the page is only shown: targeting stops and no piece is selected.
        host_.Refresh();
        HouseDesigner::StopTargeting();
        return;
    case 5:
        category_ = category;
        SetPage(List::Misc, entry);
        host_.SetView(MiscView);
        break;
    case 6:
        SetPage(List::Teleporters, entry);
        host_.SetView(TeleportersView);
        break;
    case 7:
        category_ = category;
        SetPage(List::Roofs, entry);
        host_.SetView(RoofsView);
        break;
    default:
        break;
    }
    host_.Refresh();
    // The test reads the feature bits of the page last built, so it has to come after the rebuild
    // for this entry. On a locked page the entry is shown but not selected.
    if (!IsPageLocked()) {
        SelectPiece(graphic, kind == 1 ? WallTool : PlaceTool);
    }
}
