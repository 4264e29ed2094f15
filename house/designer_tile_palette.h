#pragma once

#include "resources/image16.h"

#include <array>
#include <cstdint>
#include <optional>

// What the tile palette asks of the designer window that shows it.
class TilePaletteHost {
  public:
    virtual ~TilePaletteHost() = default;
    // The window's change of view: its own steps around DesignerTilePalette::EnterView, then a
    // refresh.
    virtual void SetView(int32_t view) = 0;
    // The window laid out anew, starting with DesignerTilePalette::RebuildPage.
    virtual void Refresh() = 0;
    virtual bool IsAlternateChecked() const = 0;
    virtual void CheckAlternate() = 0;
    virtual void UncheckErase() = 0;
};

// The smallest rectangle (edges included) holding every non-zero pixel of a picture.
struct OpaqueBounds {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    bool operator==(const OpaqueBounds&) const = default;
};
// Each side that finds no pixel falls back to the picture's edge.
OpaqueBounds FindOpaqueBounds(const uint16_t* pixels, int32_t width, int32_t height);

// The pictures of the house catalogue in the middle of the designer window, page by page: walls,
// floors, doors, stairs, misc pieces, teleporters or roofs, where walls, misc and roofs first show a
// page of categories. A click hands a piece to the designer, which arms the placement cursor.
// Positions are window coordinates.
class DesignerTilePalette {
  public:
    static constexpr int32_t CommandsView = -1;
    static constexpr int32_t WallCategoriesView = 0;
    static constexpr int32_t WallsView = 1;
    static constexpr int32_t FloorsView = 2;
    static constexpr int32_t DoorsView = 3;
    static constexpr int32_t StairsView = 4;
    static constexpr int32_t MiscCategoriesView = 5;
    static constexpr int32_t MiscView = 6;
    static constexpr int32_t TeleportersView = 7;
    static constexpr int32_t RoofsView = 8;
    static constexpr int32_t RoofCategoriesView = 9;
    static constexpr int32_t Slots = 16;
    // The tooltip over every cell of a page the account may not use.
    static constexpr int32_t LockedPageTooltip = 1062930;

    // The lists the views page through, each with its own page index.
    enum class List { Walls, Floors, Doors, Stairs, Misc, Teleporters, Roofs };

    explicit DesignerTilePalette(TilePaletteHost& host) : host_(host) {}

    // The palette's part of a change of view: the page count is counted again and the cells are
    // emptied.
    void EnterView(int32_t view);
    int32_t View() const { return view_; }
    int32_t Category() const { return category_; }
    int32_t PageCount() const { return pageCount_; }
    int32_t Page(List list) const { return pages_[static_cast<size_t>(list)]; }
    void SetPage(List list, int32_t page) { pages_[static_cast<size_t>(list)] = page; }
    // The list a view pages through.
    static List ListOfView(int32_t view);

    // Fills the cells, tooltips, feature bits, layout and, when needed, the page count of the view.
    void RebuildPage();
    // The cells' pictures into the window's picture.
    void DrawPalette(Image16& layer) const;
    // The view's frame pieces, drawn after the window's header strip.
    void DrawDecorations(Image16& layer) const;

    // A left press at a window point.
    void ClickPalette(int32_t x, int32_t y);
    std::optional<int32_t> PaletteTooltip(int32_t x, int32_t y) const;
    void NextPage();
    void PreviousPage();
    // The pick tool found a piece: its page is shown and, where the account may use it, selected.
    // kind is the rule list's number (1 walls ... 7 roofs).
    void ShowCatalogueEntry(int32_t graphic, int32_t kind, int32_t category, int32_t entry,
                            int32_t alternate);

    // The cell under a window point, or -1.
    int32_t CellAt(int32_t x, int32_t y) const;
    bool HasSixteenSlots() const { return sixteenSlots_; }
    int32_t SlotGraphic(int32_t cell) const { return slotGraphics_[static_cast<size_t>(cell)]; }
    int32_t SlotTooltip(int32_t cell) const { return slotTooltips_[static_cast<size_t>(cell)]; }
    int32_t PageFeatureBits() const { return pageFeatureBits_; }
    // The page needs feature bits the account lacks: it is grey and cannot be used.
    bool IsPageLocked() const;

  private:
    int32_t CountPagesOfView() const;
    int32_t& CurrentPage();
    // Opens the category under cell k of a category view; nothing when it holds no pages.
    void OpenCategory(int32_t cell);
    void SelectPiece(int32_t graphic, int32_t tool);
    void DrawCell(Image16& layer, int32_t cell) const;

    TilePaletteHost& host_;
    int32_t view_ = WallCategoriesView;
    int32_t category_ = -1;
    std::array<int32_t, 7> pages_{};
    int32_t pageCount_ = 0;
    std::array<int32_t, Slots> slotGraphics_{};
    std::array<int32_t, Slots> slotTooltips_{};
    int32_t pageFeatureBits_ = 0;
    bool sixteenSlots_ = false;
};
