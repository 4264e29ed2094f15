#pragma once

#include "ui/gump.h"
#include "windows/options/options_layout.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class OptionItem;
class ColorOption;
class ScrollBar;
class FilterPage;
class MacroEditor;

// The player's settings dialog: ten tabs, eight of them lists of option items that the localised
// "options" table describes, tab 4 the macro editor and tab 9 the speech filter page. Edits stay in
// the window until Apply.
class OptionsGump : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::OptionsGump;
    static constexpr int32_t WindowHeight = 480;
    static constexpr int32_t ItemsTop = 104;
    static constexpr int32_t ItemsBottom = 400;
    static constexpr int32_t MacroTab = 4;
    static constexpr int32_t FilterTab = 9;
    enum Command : int32_t { CloseWindow = 20, ApplyAndClose = 21, ApplyOnly = 22, ResetDefaults = 23 };

    // A window of no tabs and no pages, only of the options kind.
    OptionsGump();
    // Built from the entries of the "options" table (ReadOptionsTable).
    explicit OptionsGump(std::span<const std::u16string> layoutEntries);
    ~OptionsGump() override;

    // The field that takes the next key for a binding.
    virtual Gump* KeyCaptureField() const;

    int32_t CurrentTab() const { return currentTab_; }
    int32_t Scroll() const { return scroll_; }
    int32_t ScrollMaximum() const { return scrollMaximum_; }
    const std::u16string& TabTitle(int32_t tab) const { return layout_.titles[static_cast<size_t>(tab)]; }
    const std::u16string& RestartNotice() const { return layout_.restartNotice; }
    const std::vector<std::unique_ptr<OptionItem>>& Items() const { return items_; }
    std::vector<OptionItem*> ItemsOfTab(int32_t tab) const;
    FilterPage& Filter() const { return *filter_; }
    MacroEditor& Macros() const { return *macros_; }
    ScrollBar* Bar() const { return scrollBar_; }
    static int32_t TabIconArt(int32_t tab, bool current);
    static Rect TabIconRect(int32_t tab, int32_t windowWidth);

    void SetTab(int32_t tab);
    void ScrollStep(bool down);
    void SetScrollFromBar(int32_t position, int32_t range);
    void Redraw();
    void Apply();
    void ResetTabToDefaults();
    void MarkDefaultsChanged() { defaultsChanged_ = true; }
    // Shows the page; children of page 0 always show.
    void ShowPage(int32_t page);
    // The y of each shown item's band on the current tab, in drawing order; an item that would end
    // below the item area is not listed, nor any after it.
    std::vector<std::pair<OptionItem*, int32_t>> VisibleItems() const;

    // The one hue picker of all colour items.
    void OpenHuePickerFor(ColorOption* item);
    void OnHuePicked(int32_t hue);
    static Gump* OpenHuePicker();

    void Draw(Painter& painter) override;
    void OnCommand(int32_t command) override;
    void OnChildChanged(Gump* child) override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnMouseDrag(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;

  private:
    void Build();
    void CreateButtons();

    OptionsLayout layout_;
    std::vector<std::unique_ptr<OptionItem>> items_;
    int32_t currentTab_ = -1;
    int32_t scroll_ = 0;
    int32_t scrollMaximum_ = 0;
    bool pressed_ = false;
    int32_t pressX_ = 0, pressY_ = 0;
    OptionItem* capturedItem_ = nullptr;
    int32_t capturedTop_ = 0;
    ScrollBar* scrollBar_ = nullptr;
    std::unique_ptr<FilterPage> filter_;
    std::unique_ptr<MacroEditor> macros_;
    bool defaultsChanged_ = false;
    // The window follows options changed while it is open; 0 without a subscription.
    uint32_t optionSubscription_ = 0;
};

// What the scroll bar's arrows (id 0 up, 1 down) and thumb, and the closing hue picker, report.
void OptionsScrollStepFromBar(int32_t id, Gump* bar);
void OptionsScrollFromBar(int32_t position, int32_t range, Gump* bar);
void OptionsHuePickedByPicker(int32_t hue);
// The entries of the "options" table of the user's language; none when it is missing.
std::vector<std::u16string> ReadOptionsTable();
// The text settings of the window's surface, put back as they were when the scope ends.
class OptionsTextScope {
  public:
    OptionsTextScope();
    ~OptionsTextScope();
    OptionsTextScope(const OptionsTextScope&) = delete;
    OptionsTextScope& operator=(const OptionsTextScope&) = delete;

  private:
    int32_t font_;
    int32_t spaceWidth_;
    bool softEdge_;
};
