#pragma once

#include "core/live_objects.h"
#include "core/wide_string.h"
#include "ui/gump.h"
#include "ui/icon_gump.h"

#include <cstdint>

class Button;
class HtmlView;
class ItemPropsGump;

// What the property display remembers between hovers: the display mode, the object shown, the
// object waiting out the hover delay and when it is due, and in the single-click mode when the
// window may close again.
struct ItemPropsState {
    static constexpr int32_t AtIcon = 0;
    static constexpr int32_t AlwaysUp = 1;
    static constexpr int32_t FollowMouse = 2;
    static constexpr int32_t SingleClick = 3;
    static constexpr uint32_t HoverDelay = 400;
    static constexpr uint32_t ShowTime = 3000;
    static constexpr uint32_t ShowTimePerLine = 500;

    int32_t mode = FollowMouse;
    uint32_t currentSerial = 0;
    uint32_t candidateSerial = 0;
    bool hoverPending = false;
    uint32_t hoverDeadline = 0;
    uint32_t hideNotBefore = 0;
    bool fullTitle = true;
    Weak<ItemPropsGump> window;
};
ItemPropsState& TheItemPropsState();
// Whether the server sends property lists: the character list announced them, or an edit server.
bool ObjectPropertiesInUse();

// The marker of the property window's home while the window floats beside the pointer; a double
// click cycles the display mode.
class ItemPropertiesIconGump : public IconGump {
  public:
    static constexpr int32_t FollowArt = 225;
    static constexpr int32_t ClickArt = 236;

    ItemPropertiesIconGump(int32_t x, int32_t y, int32_t art);
    void Activate(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;
};

// The window that shows one object's property list: a title line and a body of property lines. It
// is either collapsed to a small icon at its home or expanded.
class ItemPropsGump : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::ItemPropsGump;
    static constexpr int32_t BackgroundArt = 9274;
    static constexpr int32_t EdgeArt = 9204;
    static constexpr int32_t SideArt = 9203;
    static constexpr int32_t CollapsedArt = 227;
    static constexpr int32_t CollapseButtonArt = 2710;
    static constexpr int32_t CollapseButtonPressedArt = 2711;
    static constexpr int32_t StartWidth = 270;
    static constexpr int32_t StartHeight = 120;
    static constexpr int32_t DragThreshold = 4;
    static constexpr uint16_t BodyColour = 0x7FFF;

    // At (-1, -1) the window starts at the saved home position.
    ItemPropsGump(int32_t x = -1, int32_t y = -1);

    bool IsCollapsed() const { return collapsed_; }
    bool HasBody() const { return bodyPresent_; }
    const WideString& Title() const { return title_; }
    const WideString& Body() const { return body_; }
    ItemPropertiesIconGump* Icon() const { return icon_.Get(); }
    HtmlView* TitleView() const { return titleView_.Get(); }
    HtmlView* BodyView() const { return bodyView_.Get(); }

    // Texts, size, place and picture for the object shown; keep leaves a collapsed window
    // collapsed and an expanded one where it is.
    void Rebuild(bool keep);
    // Back to the icon at home; in the always-up mode this also switches to following the mouse.
    void Collapse() override;
    // The icon form without the mode change, as a hide or a mode change makes it.
    void CollapseQuietly();
    // The home icon goes; the window takes its place, which becomes the saved home.
    void ReturnFromIcon();
    // The mode's icon picture again.
    void RedrawCollapsed();
    // Visible unless object properties are off, or collapsed in the modes that follow the pointer
    // while "ItemPropsIcon" is off.
    void UpdateVisibility();

    bool HitTest(int32_t x, int32_t y) const override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;
    void OnMouseDrag(int32_t x, int32_t y) override;

  protected:
    void OnClosing() override;

  private:
    void Place(int32_t width, int32_t height);
    void DrawExpanded();
    void TakeCollapsedSize();

    WideString title_;
    WideString body_;
    Weak<HtmlView> titleView_;
    Weak<HtmlView> bodyView_;
    Weak<Button> button_;
    Weak<ItemPropertiesIconGump> icon_;
    // Where the collapsed window sits; an expanded window returns there when it collapses.
    int32_t homeX_ = 0, homeY_ = 0;
    bool collapsed_ = true;
    bool bodyPresent_ = false;
    bool pressed_ = false;
    bool dragging_ = false;
    int32_t clickCount_ = 0;
    uint32_t firstClickTime_ = 0;
    int32_t pressX_ = 0, pressY_ = 0;
};

namespace ItemProps {
// The window list's hide and per-frame tick of the property display.
void HideNow();
void TickNow();
} // namespace ItemProps

// Fills the window list's hide and tick, and has the display follow its mode option.
void InstallItemPropsHooks();
