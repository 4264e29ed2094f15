/*
 * Builds pop-up menus as windows, one per level, and turns pointer and key input into a single
 * reported id. Open makes the root, which alone holds the callback; Highlight opens and closes
 * submenus, tied to their parent by weak references both ways. A chosen command goes through
 * Activate to Finish, which climbs to the root, closes it and calls back. The root's finished_
 * flag keeps the answer to one, whether Finish or OnClosing gives it. A shared list of roots lets
 * CloseMenusMissedBy end the menus a press misses.
 */
#include "ui/menu_window.h"

#include "core/hook_tables.h"
#include "display/display_geometry.h"
#include "gfx/painter.h"
#include "resources/ascii_font.h"
#include "ui/gump_list.h"
#include "ui/gump_manager.h"
#include "ui/key_codes.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr uint16_t BackgroundColour = 0x2108;
constexpr uint16_t HighlightColour = 0x1CE7 | 0x0010;
constexpr uint16_t EdgeColour = 0x6318;
constexpr int32_t TextHue = 0;
constexpr int32_t SideMargin = 12;
constexpr int32_t ArrowRoom = 14;

// Each UTF-16 unit becomes exactly one char, '?' when it is not ASCII, so positions in the shown
// text and the narrowed text match.
std::string Narrowed(std::u16string_view text) {
    std::string narrow;
    for (const char16_t unit : text) {
        narrow.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
    }
    return narrow;
}

int32_t TextWidth(std::u16string_view text) {
    int32_t width = 0;
    AsciiFont::MeasureText(MenuWindow::TextFont, Narrowed(text).c_str(), &width, nullptr, nullptr);
    return width;
}

// Folds only A to Z; Mnemonic and OnKey both use it, so typed letters match in either case.
char16_t Lower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// The menus opened by Open (not their submenus) that may still be open.
struct OpenMenuList {
    std::vector<Weak<Gump>> roots;
};

std::vector<Weak<Gump>>& OpenRootMenus() {
    return ContextObject<OpenMenuList>().roots;
}

// Moves a menu so that the whole of it lies in the game area: back from the right and bottom edges,
// never past the left and top ones.
void KeepWhollyOnScreen(Gump& menu) {
    // In a game area 800 wide, a menu 138 wide at x 700 goes to 800 - 138 = 662. A menu wider than
    // the area gives a negative limit, which the outer max turns into 0.
    const int32_t x =
        std::max(std::min(menu.Left(), TheDisplayGeometry().GameAreaSize.width - menu.Width()), 0);
    const int32_t y =
        std::max(std::min(menu.Top(), TheDisplayGeometry().GameAreaSize.height - menu.Height()), 0);
    menu.MoveTo(x, y, false);
}

} // namespace

std::u16string MenuWindow::ShownText(std::u16string_view text) {
    std::u16string shown;
    for (size_t i = 0; i < text.size(); ++i) {
        // "Save &As" becomes "Save As" and "R&&D" becomes "R&D"; a lone "&" at the very end marks
        // nothing and is kept.
        if (text[i] == u'&' && i + 1 < text.size()) {
            ++i;
        }
        shown.push_back(text[i]);
    }
    return shown;
}

char16_t MenuWindow::Mnemonic(std::u16string_view text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == u'&') {
            if (text[i + 1] != u'&') {
                return Lower(text[i + 1]);
            }
            // Steps over the second "&" of a pair, which would otherwise mark the character after
            // it: "R&&D" has no mnemonic.
            ++i;
        }
    }
    return 0;
}

MenuWindow* MenuWindow::Open(int32_t x, int32_t y, std::vector<MenuItem> items, ChoiceCallback chosen) {
    auto* menu = new MenuWindow(std::move(items), nullptr);
    menu->chosen_ = std::move(chosen);
    menu->MoveTo(x, y, false);
    KeepWhollyOnScreen(*menu);
    SetKeyboardFocus(menu);
    OpenRootMenus().emplace_back(menu);
    return menu;
}

MenuWindow::MenuWindow(std::vector<MenuItem> items, MenuWindow* parentMenu)
    : items_(std::move(items)), parentMenu_(parentMenu) {
    SetTypeName("menu window");
    SetUsesTransparency(false);
    SetClosedByCloseAll(false);
    int32_t width = 0;
    // Starts at 2 for the one-pixel edges above and below the rows: two commands and a separator
    // give 2 + 18 + 7 + 18 = 45.
    int32_t height = 2;
    for (const MenuItem& item : items_) {
        height += item.separator ? SeparatorHeight : RowHeight;
        width = std::max(width, TextWidth(ShownText(item.text)));
    }
    SetBounds(0, 0, width + 2 * SideMargin + ArrowRoom, height);
    Link(nullptr);
}

void MenuWindow::OnClosing() {
    if (Gump* submenu = submenu_.Get(); submenu != nullptr && !submenu->IsClosed()) {
        submenu->Close();
    }
    // A menu that goes without a choice (closed from outside) still answers, once.
    if (!finished_ && parentMenu_.Get() == nullptr && chosen_) {
        // The flag is set and the callback moved out before the call, so a callback that reaches
        // this menu again cannot make it answer twice.
        finished_ = true;
        ChoiceCallback chosen = std::move(chosen_);
        chosen(0);
    }
}

MenuWindow* MenuWindow::Root() {
    MenuWindow* menu = this;
    while (auto* parent = static_cast<MenuWindow*>(menu->parentMenu_.Get())) {
        menu = parent;
    }
    return menu;
}

void MenuWindow::Finish(int32_t id) {
    MenuWindow* root = Root();
    if (root->finished_) {
        return;
    }
    // Both the flag and the move come before Close, so OnClosing finds nothing left to answer with
    // 0. The callback and the id are locals by then, so the call needs nothing from the closed
    // menu.
    root->finished_ = true;
    ChoiceCallback chosen = std::move(root->chosen_);
    root->Close();
    if (chosen) {
        chosen(id);
    }
}

int32_t MenuWindow::RowTop(int32_t row) const {
    // Rows start below the one-pixel top edge: with a separator as row 1, row 2 begins at 1 + 18 +
    // 7 = 26. A row past the end gives the bottom of the last one.
    int32_t top = 1;
    for (int32_t i = 0; i < row && i < static_cast<int32_t>(items_.size()); ++i) {
        top += items_[static_cast<size_t>(i)].separator ? SeparatorHeight : RowHeight;
    }
    return top;
}

int32_t MenuWindow::RowAt(int32_t y) const {
    for (int32_t row = 0; row < static_cast<int32_t>(items_.size()); ++row) {
        const int32_t top = RowTop(row);
        const int32_t height = items_[static_cast<size_t>(row)].separator ? SeparatorHeight : RowHeight;
        if (y >= top && y < top + height) {
            return items_[static_cast<size_t>(row)].separator ? -1 : row;
        }
    }
    return -1;
}

MenuWindow* MenuWindow::OpenSubmenu() const {
    Gump* submenu = submenu_.Get();
    return submenu != nullptr && !submenu->IsClosed() ? static_cast<MenuWindow*>(submenu) : nullptr;
}

void MenuWindow::Highlight(int32_t row) {
    // Hovering calls this again and again for the same row; returning here keeps its submenu from
    // being closed and rebuilt each time.
    if (row == highlighted_) {
        return;
    }
    highlighted_ = row;
    if (MenuWindow* submenu = OpenSubmenu()) {
        submenu->Close();
    }
    if (row >= 0 && !items_[static_cast<size_t>(row)].submenu.empty()) {
        auto* submenu = new MenuWindow(items_[static_cast<size_t>(row)].submenu, this);
        // Beside the row, on the right unless it would leave the screen there, then on the left.
        int32_t x = Left() + Width() - 2;
        // In an area 800 wide, a menu at 600 and 138 wide gives x 736. A submenu 100 wide would
        // end at 836, so it goes to 600 - 100 + 2 = 502; on either side it overlaps its parent by
        // 2 pixels.
        if (x + submenu->Width() > TheDisplayGeometry().GameAreaSize.width) {
            x = Left() - submenu->Width() + 2;
        }
        // One pixel up makes up for the submenu's own top edge, so its first row lines up with
        // this one.
        submenu->MoveTo(x, Top() + RowTop(row) - 1, false);
        KeepWhollyOnScreen(*submenu);
        submenu_ = submenu;
    }
}

void MenuWindow::MoveHighlight(int32_t step) {
    const auto count = static_cast<int32_t>(items_.size());
    int32_t row = highlighted_;
    // At most one full round: a menu of nothing but separators keeps its highlight, and an empty
    // one never reaches the modulo.
    for (int32_t tries = 0; tries < count; ++tries) {
        // With nothing highlighted, down starts at the first row and up at the last. Adding count
        // keeps the remainder from going negative: up from row 0 of 3 is (0 - 1 + 3) % 3 = 2.
        row = row < 0 ? (step > 0 ? 0 : count - 1) : (row + step + count) % count;
        if (!items_[static_cast<size_t>(row)].separator) {
            Highlight(row);
            return;
        }
    }
}

void MenuWindow::Activate(int32_t row) {
    if (row < 0 || row >= static_cast<int32_t>(items_.size()) || items_[static_cast<size_t>(row)].separator) {
        return;
    }
    const MenuItem& item = items_[static_cast<size_t>(row)];
    if (!item.submenu.empty()) {
        Highlight(row);
        if (MenuWindow* submenu = OpenSubmenu()) {
            SetKeyboardFocus(submenu);
            // A submenu with nothing highlighted yet gets its first row that is not a separator.
            submenu->MoveHighlight(1);
        }
        return;
    }
    Finish(item.id);
}

void MenuWindow::Draw(Painter& painter) {
    const Rect screen = ScreenRect();
    painter.FillRect(screen, EdgeColour);
    painter.FillRect({screen.left + 1, screen.top + 1, screen.right - 1, screen.bottom - 1},
                     BackgroundColour);
    for (int32_t row = 0; row < static_cast<int32_t>(items_.size()); ++row) {
        const MenuItem& item = items_[static_cast<size_t>(row)];
        const int32_t top = screen.top + RowTop(row);
        if (item.separator) {
            painter.FillRect(
                {screen.left + 4, top + SeparatorHeight / 2, screen.right - 4, top + SeparatorHeight / 2 + 1},
                EdgeColour);
            continue;
        }
        if (row == highlighted_) {
            painter.FillRect({screen.left + 1, top, screen.right - 1, top + RowHeight}, HighlightColour);
        }
        const std::u16string shown = ShownText(item.text);
        int32_t height = 0;
        int32_t baseline = 0;
        AsciiFont::MeasureText(TextFont, Narrowed(shown).c_str(), nullptr, &height, &baseline);
        // The text is centred by its measured height, but DrawText takes the baseline, which is
        // therefore added when drawing.
        const int32_t textTop = top + (RowHeight - height) / 2;
        AsciiFont::DrawText(painter, screen.left + SideMargin, textTop + baseline, TextFont, TextHue,
                            Narrowed(shown).c_str());
        // The mnemonic is underlined.
        if (const char16_t mnemonic = Mnemonic(item.text)) {
            const size_t at =
                shown.find_first_of(std::u16string{mnemonic, static_cast<char16_t>(mnemonic - 32)});
            if (at != std::u16string::npos) {
                const int32_t left = TextWidth(shown.substr(0, at));
                const int32_t width = std::max(TextWidth(shown.substr(at, 1)), 2);
                painter.FillRect({screen.left + SideMargin + left, textTop + height,
                                  screen.left + SideMargin + left + width, textTop + height + 1},
                                 0x7FFF);
            }
        }
        if (!item.submenu.empty()) {
            const int32_t arrowX = screen.right - ArrowRoom;
            // Four one-pixel columns, 8, 6, 4 and 2 high, form an arrow that points right.
            for (int32_t i = 0; i < 4; ++i) {
                painter.FillRect({arrowX + i, top + 5 + i, arrowX + i + 1, top + RowHeight - 5 - i}, 0x7FFF);
            }
        }
    }
}

bool MenuWindow::ChainContains(int32_t x, int32_t y) const {
    for (const MenuWindow* menu = this; menu != nullptr; menu = menu->OpenSubmenu()) {
        if (menu->ScreenRect().Contains({x, y})) {
            return true;
        }
    }
    return false;
}

void CloseMenusMissedBy(int32_t x, int32_t y) {
    // Collected first: finishing a menu runs its owner's choice, which may open another.
    std::vector<Weak<Gump>> open;
    open.swap(OpenRootMenus());
    for (Weak<Gump>& held : open) {
        auto* menu = static_cast<MenuWindow*>(held.Get());
        if (menu == nullptr || menu->IsClosed()) {
            continue;
        }
        if (menu->ChainContains(x, y)) {
            // Only menus the press hits go back into the list; gone and closed ones drop out. A
            // menu opened by a callback has joined the shared list, not this copy, so it is not
            // tested against the same press.
            OpenRootMenus().push_back(held);
        } else {
            menu->Finish(0);
        }
    }
}

void MenuWindow::Animate() {
    // Submenus leave the work to the root, which raises the chain from itself downwards so that
    // the deepest open level ends up in front.
    if (parentMenu_.Get() != nullptr || GumpList().front == this) {
        return;
    }
    for (MenuWindow* menu = this; menu != nullptr; menu = menu->OpenSubmenu()) {
        menu->BringToFront(true);
    }
}

bool MenuWindow::HitTest(int32_t x, int32_t y) const {
    return x >= 0 && y >= 0 && x < Width() && y < Height();
}

void MenuWindow::OnMouseHover(int32_t, int32_t y) {
    const int32_t row = RowAt(y);
    // Over a separator or an edge the row is -1, and the highlight and its open submenu stay.
    if (row >= 0) {
        Highlight(row);
    }
}

void MenuWindow::OnLButtonUp(int32_t, int32_t y) {
    Activate(RowAt(y));
}

void MenuWindow::OnRButtonUp(int32_t, int32_t) {
    Finish(0);
}

void MenuWindow::OnKey(int key) {
    switch (key) {
    case KeyEscape:
        // Escape leaves one level at a time; only at the root does it end the menu with 0.
        if (auto* parent = static_cast<MenuWindow*>(parentMenu_.Get())) {
            SetKeyboardFocus(parent);
            Close();
        } else {
            Finish(0);
        }
        return;
    case KeyUp:
        MoveHighlight(-1);
        return;
    case KeyDown:
        MoveHighlight(1);
        return;
    case KeyRight:
    case KeyEnter:
        Activate(highlighted_);
        return;
    case KeyLeft:
        if (auto* parent = static_cast<MenuWindow*>(parentMenu_.Get())) {
            SetKeyboardFocus(parent);
            Close();
        }
        return;
    default:
        break;
    }
    // Key 0 must not get through: Mnemonic returns 0 for a row without one, so the two would
    // match.
    if (key <= 0 || key >= 0xE000) {
        return;
    }
    const char16_t typed = Lower(static_cast<char16_t>(key));
    for (int32_t row = 0; row < static_cast<int32_t>(items_.size()); ++row) {
        if (Mnemonic(items_[static_cast<size_t>(row)].text) == typed) {
            Activate(row);
            return;
        }
    }
}
