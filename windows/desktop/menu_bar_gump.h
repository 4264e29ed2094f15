#pragma once

#include "ui/gump.h"

#include <array>
#include <cstdint>

class TextButton;
class ToggleControl;

// The strip along the top of the game area with a collapse toggle and eight buttons that open the
// common windows; it sets TheMenuBarGump. The window list makes it again whenever it is missing.
class MenuBarGump : public Gump {
  public:
    static constexpr int32_t Width = 610;
    static constexpr int32_t Height = 27;
    static constexpr int32_t CollapsedWidth = 30;
    static constexpr int32_t FrameArt = 5054;
    static constexpr int32_t NarrowArt = 2443;
    static constexpr int32_t WideArt = 2445;
    static constexpr size_t ButtonCount = 8;

    MenuBarGump();
    ~MenuBarGump() override;

    // The last button, which opens the context help; it blinks from there.
    static TextButton* HelpButton();

    bool IsExpanded() const;
    ToggleControl* CollapseToggle() const { return toggle_; }
    TextButton* ButtonAt(size_t index) const { return buttons_[index]; }

    void Draw(Painter& painter) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;
    void OnChildChanged(Gump* child) override;

  protected:
    void OnClosing() override;

  private:
    void ShowForm();

    ToggleControl* toggle_ = nullptr;
    std::array<TextButton*, ButtonCount> buttons_{};
};
