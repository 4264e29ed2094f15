#pragma once

#include "ui/panel.h"
#include "ui/panel_border.h"
#include "ui/panel_scroll_bar.h"
#include "ui/text_list_panel.h"

#include <cstdint>
#include <span>

// A framed pop-up list of texts with a scroll bar, at most 11 rows high; the chosen row reaches the
// parent as Panel::OnNotify (row text, menu). A right click removes it.
class PopupMenuPanel : public Panel {
  public:
    static constexpr int32_t MaximumLines = 2048;
    static constexpr int32_t VisibleRows = 11;

    PopupMenuPanel(Gump* parent, std::span<const char16_t* const> strings, int32_t background);
    ~PopupMenuPanel() override;

    // The size for the strings, cut to the maximum width and height.
    static Size ComputeSize(std::span<const char16_t* const> strings, int32_t maximumWidth,
                            int32_t maximumHeight);
    // Shrinks to the parent when it has grown too small, laying out again only then.
    void FitToParent();
    void Layout();

    TextListPanel* List() const { return list_; }
    PanelScrollBar* ScrollBar() const { return scrollBar_; }

    void Draw(Painter& painter) override;
    bool HitTest(int32_t x, int32_t y) const override;
    void OnRButtonUp(int32_t x, int32_t y) override;
    void OnScrollChanged(int32_t position, int32_t range, int32_t id) override;
    void OnScrollBarMoved(int32_t position, int32_t range, Gump* sender) override;
    void OnScrollBarStep(int32_t down, Gump* sender) override;

  protected:
    void OnClosing() override;

  private:
    Size ParentLimit() const;

    // Children of the menu, owned by it as its children.
    PanelBorder* top_ = nullptr;
    PanelBorder* bottom_ = nullptr;
    PanelBorder* left_ = nullptr;
    PanelBorder* right_ = nullptr;
    TextListPanel* list_ = nullptr;
    PanelScrollBar* scrollBar_ = nullptr;
    bool toldParent_ = false;
};
