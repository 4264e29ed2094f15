#pragma once

#include "ui/desktop_layout.h"
#include "ui/panel.h"

#include <cstdint>
#include <string_view>

class PanelBorder;
class PanelScrollBar;
class TextListPanel;

// The small framed window with the server's help text for a world object: one wrapping line in a
// text list with a scroll bar, between four edge strips. It is dragged by any of its parts.
class ObjectHelpWindow : public Panel {
  public:
    static constexpr int32_t DefaultWidth = 160;
    static constexpr int32_t DefaultHeight = 100;

    ObjectHelpWindow(int32_t x, int32_t y, int32_t width, int32_t height, std::u16string_view text);
    ~ObjectHelpWindow() override;

    TextListPanel* List() const { return list_; }
    // The text again in the help font and colour the options hold now.
    void Restyle();
    PanelScrollBar* ScrollBar() const { return scrollBar_; }

    bool HitTest(int32_t x, int32_t y) const override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnMouseDrag(int32_t x, int32_t y) override;
    void OnScrollChanged(int32_t position, int32_t range, int32_t id) override;
    void OnScrollBarMoved(int32_t position, int32_t range, Gump* sender) override;
    void OnScrollBarStep(int32_t down, Gump* sender) override;

  protected:
    void OnClosing() override;

  private:
    PanelBorder* top_ = nullptr;
    PanelBorder* bottom_ = nullptr;
    PanelBorder* left_ = nullptr;
    PanelBorder* right_ = nullptr;
    PanelScrollBar* scrollBar_ = nullptr;
    TextListPanel* list_ = nullptr;
    bool dragging_ = false;
    int32_t dragX_ = 0;
    int32_t dragY_ = 0;
};

// Where the player last dragged the help window; a sticky window opens there. The desktop layout
// keeps it with the character's windows.
ObjectHelpPosition& RememberedObjectHelpPosition();
// Forgets that the client language was checked (a new run).
void ResetClientLanguageCheck();
