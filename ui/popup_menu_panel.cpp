/*
 * Builds a framed list with a scroll bar and keeps the two in step: moves and steps of the bar go
 * to the list, and reported scroll changes go back to the bar. The size comes from the texts and
 * is cut to the parent; Layout then places borders, bar and list inside it. When the menu closes
 * or is destroyed, its parent hears of it once.
 */
#include "ui/popup_menu_panel.h"

#include "resources/gump_art.h"
#include "settings/option_values.h"

#include <algorithm>

namespace {

constexpr int32_t HorizontalBorderArt = 2700;
constexpr int32_t VerticalBorderArt = 2701;
constexpr int32_t ArrowArt = 252;
constexpr int32_t ThumbArt = 254;
constexpr int32_t RowHeight = 18;
constexpr int32_t ListId = 0;

Size ArtSize(int32_t art) {
    Size size;
    if (!GetGumpArtSize(art, &size.width, &size.height)) {
        return {};
    }
    return size;
}

} // namespace

PopupMenuPanel::PopupMenuPanel(Gump* parent, std::span<const char16_t* const> strings, int32_t background) {
    SetTypeName("popup menu panel");
    // The height allowed is the parent's less one arrow and one border: 300 with 20 and 5 leaves
    // 275. Without a parent nothing is cut.
    const Size limit = parent != nullptr ? Size{parent->Width(), parent->Height() - ArtSize(ArrowArt).height -
                                                                     ArtSize(HorizontalBorderArt).height}
                                         : Size{INT32_MAX, INT32_MAX};
    const Size size = ComputeSize(strings, limit.width, limit.height);
    SetBounds(0, 0, std::max(size.width, 1), std::max(size.height, 1));
    top_ = new PanelBorder(this);
    bottom_ = new PanelBorder(this);
    left_ = new PanelBorder(this);
    right_ = new PanelBorder(this);
    scrollBar_ = new PanelScrollBar(this);
    list_ = new TextListPanel(this, false, true, MaximumLines, ListId, background);
    for (const char16_t* text : strings) {
        // A null text still adds a line, so the lines stay in step with the strings.
        list_->AddLine(text != nullptr ? text : u"", TheOptionValues().chatColorMenuOption, 0, -1, -1);
    }
    Layout();
    Link(parent);
}

PopupMenuPanel::~PopupMenuPanel() {
    // Covers a menu deleted without being closed. In a destructor the call reaches this class's
    // own OnClosing.
    if (!IsClosed()) {
        OnClosing();
    }
}

void PopupMenuPanel::OnClosing() {
    // The chat window that opened the menu forgets it.
    if (!toldParent_ && Parent() != nullptr) {
        // Set before the call, so that a closing that comes round again does not tell the parent
        // twice.
        toldParent_ = true;
        Parent()->OnPopupClosed();
    }
}

Size PopupMenuPanel::ComputeSize(std::span<const char16_t* const> strings, int32_t maximumWidth,
                                 int32_t maximumHeight) {
    const int32_t border = ArtSize(HorizontalBorderArt).height;
    const int32_t rows = std::min(static_cast<int32_t>(strings.size()), VisibleRows);
    // Never lower than two arrows and a thumb need, before the cut to the maximum. 20 texts count
    // as 11 rows: 11 * 18 = 198, plus two borders.
    const int32_t height = std::max(2 * border + RowHeight * rows,
                                    ArtSize(ThumbArt).height + 2 * border + 2 * ArtSize(ArrowArt).height);
    int32_t widest = 0;
    for (const char16_t* text : strings) {
        widest = std::max(widest, TextListPanel::MeasureWidth(text != nullptr ? text : u""));
    }
    // The arrow's width stands for the scroll bar's, as in Layout.
    const int32_t width = widest + 2 * ArtSize(VerticalBorderArt).width + ArtSize(ArrowArt).width + 4;
    return {std::min(width, maximumWidth), std::min(height, maximumHeight)};
}

void PopupMenuPanel::FitToParent() {
    if (Parent() == nullptr) {
        return;
    }
    const int32_t maximumHeight =
        Parent()->Height() - ArtSize(ArrowArt).height - ArtSize(HorizontalBorderArt).height;
    const int32_t width = std::min(Width(), Parent()->Width());
    const int32_t height = std::min(Height(), maximumHeight);
    // Layout scrolls the list back to 0 and makes a new thumb, so an unchanged size must not run
    // it.
    if (width != Width() || height != Height()) {
        SetBounds(Left(), Top(), std::max(width, 1), std::max(height, 1));
        Layout();
    }
}

void PopupMenuPanel::Layout() {
    const int32_t border = ArtSize(HorizontalBorderArt).height;
    const int32_t side = ArtSize(VerticalBorderArt).width;
    const int32_t bar = ArtSize(ArrowArt).width;
    top_->SetRect(false, HorizontalBorderArt, 0, 0, Width());
    bottom_->SetRect(false, HorizontalBorderArt, 0, Height() - border, Width());
    left_->SetRect(true, VerticalBorderArt, 0, border, Height() - 2 * border);
    right_->SetRect(true, VerticalBorderArt, Width() - side, border, Height() - 2 * border);
    scrollBar_->SetRect(side, border, Height() - 2 * border);
    // With width 200, sides of 5 and a bar of 15, the list starts at 20 and is 175 wide, up to the
    // right border at 195.
    list_->SetRect(side + bar, border, Width() - 2 * side - bar, Height() - 2 * border);
    list_->ScrollTo(0);
}

void PopupMenuPanel::Draw(Painter& painter) {
    if (!IsVisible()) {
        return;
    }
    // From the last child to the first, so the first ends on top, in line with HitTest, which asks
    // it first.
    for (Gump* child = LastChild(); child != nullptr && IsValidObject(child);
         child = child->PreviousSibling()) {
        child->Draw(painter);
    }
}

bool PopupMenuPanel::HitTest(int32_t x, int32_t y) const {
    for (Gump* child = FirstChild(); child != nullptr; child = child->NextSibling()) {
        // The point is put in the child's coordinates. One that hits no child misses the menu,
        // even inside its bounds.
        if (child->HitTest(x - child->Left(), y - child->Top())) {
            return true;
        }
    }
    return false;
}

void PopupMenuPanel::OnRButtonUp(int32_t, int32_t) {
    // Not passed to the parent, unlike Panel's own handling.
    Close();
}

void PopupMenuPanel::OnScrollChanged(int32_t position, int32_t range, int32_t) {
    if (scrollBar_ != nullptr) {
        scrollBar_->SetPosition(position, range);
    }
}

void PopupMenuPanel::OnScrollBarMoved(int32_t position, int32_t range, Gump*) {
    list_->ScrollToFraction(position, range);
}

void PopupMenuPanel::OnScrollBarStep(int32_t down, Gump*) {
    list_->ScrollStep(down != 0);
}
