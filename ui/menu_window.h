#pragma once

#include "core/live_objects.h"
#include "ui/gump.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One row of a pop-up menu: a command with its id, a submenu, or a separator. An "&" in the text
// marks the next character as the row's mnemonic ("&&" is a plain "&").
struct MenuItem {
    std::u16string text;
    int32_t id = 0;
    std::vector<MenuItem> submenu;
    bool separator = false;
};

// A pop-up menu drawn in the window list like any window, so that it shows in full screen and can be
// clicked by the headless driver. Like a system pop-up menu it lies wholly on the screen (a submenu
// opens on the other side of its menu, or higher, where it would run off the edge), stays above the
// other windows, and goes when a press lands outside it. Pointing at a submenu row opens the submenu
// beside it; a click on a command, Enter on the highlighted row or a command's mnemonic closes the
// whole menu and reports the row's id; Escape, a right click, a press elsewhere or choosing nothing
// reports 0.
class MenuWindow : public Gump {
  public:
    using ChoiceCallback = std::function<void(int32_t id)>;
    static constexpr int32_t RowHeight = 18;
    static constexpr int32_t SeparatorHeight = 7;
    static constexpr int32_t TextFont = 1;

    // Opens a menu with its top-left at (x, y), kept on the screen, with the keyboard focus.
    static MenuWindow* Open(int32_t x, int32_t y, std::vector<MenuItem> items, ChoiceCallback chosen);

    const std::vector<MenuItem>& Items() const { return items_; }
    int32_t Highlighted() const { return highlighted_; }
    // The row under a point of the menu, or -1.
    int32_t RowAt(int32_t y) const;
    int32_t RowTop(int32_t row) const;
    // The open submenu, or null.
    MenuWindow* OpenSubmenu() const;
    // A row's text without its "&" marks, and its mnemonic (0 for none), lower case.
    static std::u16string ShownText(std::u16string_view text);
    static char16_t Mnemonic(std::u16string_view text);

    void Draw(Painter& painter) override;
    bool HitTest(int32_t x, int32_t y) const override;
    void OnMouseHover(int32_t x, int32_t y) override;
    void OnLButtonDown(int32_t, int32_t) override {}
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;
    void OnKey(int key) override;
    // Keeps the menu and its open submenus in front of windows opened or raised since.
    void Animate() override;

  protected:
    void OnClosing() override;

  private:
    MenuWindow(std::vector<MenuItem> items, MenuWindow* parentMenu);
    void Activate(int32_t row);
    void Highlight(int32_t row);
    void MoveHighlight(int32_t step);
    MenuWindow* Root();
    // Closes the whole menu and reports the id (0: nothing chosen).
    void Finish(int32_t id);
    // Whether a screen point lies on this menu or one of its open submenus.
    bool ChainContains(int32_t x, int32_t y) const;
    friend void CloseMenusMissedBy(int32_t x, int32_t y);

    std::vector<MenuItem> items_;
    Weak<Gump> parentMenu_;
    Weak<Gump> submenu_;
    ChoiceCallback chosen_;
    int32_t highlighted_ = -1;
    bool finished_ = false;
};

// A press at a screen point that misses every open menu closes it, as a click beside a system
// pop-up menu does; the press then goes on to where it landed.
void CloseMenusMissedBy(int32_t x, int32_t y);
