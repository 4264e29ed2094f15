#pragma once

#include "core/live_objects.h"
#include "ui/button.h"
#include "ui/gump.h"

#include <array>
#include <cstdint>
#include <string>

class InputControl;
class Thumb;
class UnicodeInputControl;

// A rectangle with every edge inside it.
struct ChoiceRect {
    int32_t left = 0, top = 0, right = -1, bottom = -1;
    bool Contains(int32_t x, int32_t y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// One entry of a choice list. A hue of 0 draws in the default hue.
struct ChoiceEntry {
    static constexpr size_t MaxText = 79;

    int32_t value = 0;
    uint16_t hue = 0;
    std::string text;
    std::u16string wideText;
    std::string secondText;
    std::string thirdText;
};

// What the two choice lists share: up to 100 entries drawn one per line in an 8-bit font, the entry
// under the pointer, three marked values, and a press that chooses on the first idle call after it
// and again on every second idle call while the button stays down.
class ChoiceList : public Gump {
  public:
    static constexpr int32_t MaxEntries = 100;
    static constexpr int32_t DefaultHue = 902;
    static constexpr int32_t NoticeFont = 6;
    static constexpr std::array<int32_t, 3> MarkerArts = {2360, 2361, 2362};
    static constexpr std::array<int32_t, 3> MarkerX = {26, 40, 54};

    // Stores the entry in the next free place; a full list takes no more. Texts are cut to 79 units.
    void AddEntry(int32_t value, const char* text, uint16_t hue = 0, const char* secondText = nullptr,
                  const char* thirdText = nullptr);
    void AddEntry(int32_t value, const char16_t* wideText, uint16_t hue = 0);
    // Empties the texts of every entry; the count stays.
    void ClearEntries();
    void ClearCount() { count_ = 0; }
    void SetMarkedValues(int32_t first, int32_t second, int32_t third) { marked_ = {first, second, third}; }
    void SetNotice(const char* text);

    int32_t EntryCount() const { return count_; }
    const ChoiceEntry& Entry(int32_t index) const { return entries_[static_cast<size_t>(index)]; }
    int32_t FirstVisible() const { return firstVisible_; }
    int32_t Hovered() const { return hovered_; }
    int32_t LineHeight() const { return lineHeight_; }
    // The list rectangle, every edge included.
    const ChoiceRect& ListRect() const { return list_; }
    Gump* NotifyTarget() const { return notifyTarget_.Get(); }
    Gump* OwnerControl() const { return owner_.Get(); }

    virtual void Redraw() = 0;
    // The choice at a point of the list.
    virtual void Activate(int32_t x, int32_t y) = 0;

    bool HitTest(int32_t x, int32_t y) const override;
    bool UsesGameAreaOffset() const override { return true; }
    void OnMouseHover(int32_t x, int32_t y) override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnIdle() override;

  protected:
    ChoiceList(int32_t x, int32_t y, int32_t width, int32_t height, Gump* notifyTarget, Gump* owner,
               int32_t font, bool wideText);

    // The entry under a point of the list rectangle, or -1; rightEdge widens the rectangle.
    int32_t EntryAt(int32_t x, int32_t y, int32_t rightEdge) const;
    // The right edge within which hovering finds an entry.
    virtual int32_t HoverRightEdge() const { return list_.right; }
    // The owner control takes the entry's value and text and the notify target hears of it.
    void HandToOwner(const ChoiceEntry& entry);
    // The notice and the visible entries; the markers only when markers is set, and the second and
    // third texts when their columns are given.
    void DrawEntries(Image16& picture, bool markers, int32_t hoverHue, bool allHovered,
                     const ChoiceRect* second, const ChoiceRect* third);

    std::array<ChoiceEntry, MaxEntries> entries_;
    int32_t count_ = 0;
    int32_t firstVisible_ = 0;
    int32_t hovered_ = -1;
    std::array<int32_t, 3> marked_ = {-1, -1, -1};
    ChoiceRect list_;
    int32_t font_ = 0;
    int32_t lineHeight_ = 1;
    int32_t baseline_ = 0;
    std::string notice_;
    Weak<Gump> owner_;
    Weak<Gump> notifyTarget_;
    bool wideText_ = false;
    int32_t pressX_ = 0, pressY_ = 0;
    bool pending_ = false;
    int32_t repeat_ = 0;
    // The press chose once already; a release before any idle call chooses for it.
    bool choseSincePress_ = false;
};

// A framed, scrolling choice list that closes itself once a choice is made. With an owner control
// the choice goes into that control; in server-list mode it is the list of game servers.
class ScrollChoiceGump : public ChoiceList {
  public:
    static constexpr int32_t Font = 5;
    static constexpr int32_t HoverHue = 53;
    static constexpr int32_t ServerHoverHue = 33;
    static constexpr int32_t UpArt = 250, UpPressedArt = 251, DownArt = 252, DownPressedArt = 253;
    static constexpr int32_t ThumbArt = 254, BottomArt = 255, TrackArt = 256, TopArt = 257;
    static constexpr int32_t ServerFieldText = 1044580;
    static constexpr int32_t WhiteHue = 1153;
    static constexpr char ConnectingText[] = "Connecting... ";

    // What the login flow does for a server list: select the chosen server, go back to the main menu
    // when the list closes without a choice (dropping the connection), keep the "Connecting... " box
    // it closes later, and sort the list (the three sort buttons, left to right).
    struct ServerListActions {
        void (*selectServer)(int32_t value) = nullptr;
        void (*returnToMainMenu)() = nullptr;
        void (*keepConnectingNotice)(Gump* box) = nullptr;
        std::array<ButtonCallback, 3> sort = {};
    };

    ScrollChoiceGump(Gump* notifyTarget, int32_t frameArt, int32_t x, int32_t y, int32_t width,
                     int32_t height, InputControl* owner, bool serverListMode, bool wideText);
    ~ScrollChoiceGump() override;

    void SetServerListActions(const ServerListActions& actions);
    void SetRightClickCloses(bool closes) { rightClickCloses_ = closes; }
    bool IsServerList() const { return serverList_; }
    bool IsCancelled() const { return cancelled_; }
    const ChoiceRect& SecondColumn() const { return second_; }
    const ChoiceRect& ThirdColumn() const { return third_; }
    Button* UpArrow() const { return up_; }
    Button* DownArrow() const { return down_; }
    Thumb* ThumbGump() const { return thumb_; }
    UnicodeInputControl* ServerField() const { return serverField_; }
    Button* SortButton(int32_t index) const { return sortButtons_[static_cast<size_t>(index)]; }
    // Moves the first visible entry one up or down and the thumb with it.
    void ScrollStep(bool down);

    void Redraw() override;
    void Activate(int32_t x, int32_t y) override;

    void OnMouseLeave() override;
    void OnRButtonUp(int32_t x, int32_t y) override;
    void OnCommand(int32_t id) override;
    void OnScroll(int32_t position, int32_t range, Gump* sender) override;

  protected:
    void OnClosing() override;
    int32_t HoverRightEdge() const override { return serverList_ ? third_.right : list_.right; }

  private:
    void Finish();
    void PlaceThumb();

    int32_t frameArt_ = 0;
    bool serverList_ = false;
    bool rightClickCloses_ = false;
    bool cancelled_ = false;
    bool finished_ = false;
    ChoiceRect second_;
    ChoiceRect third_;
    int32_t scrollX_ = 0, scrollTop_ = 0, scrollBottom_ = 0;
    Button* up_ = nullptr;
    Button* down_ = nullptr;
    Thumb* thumb_ = nullptr;
    UnicodeInputControl* serverField_ = nullptr;
    std::array<Button*, 3> sortButtons_ = {};
    ServerListActions actions_;
};

// The same entries embedded for good in a window: each entry in its own hue, and a choice tells the
// window without closing the list.
class CPanelChoiceGump : public ChoiceList {
  public:
    static constexpr int32_t Font = 9;
    static constexpr int32_t HoverHue = 33;

    CPanelChoiceGump(int32_t x, int32_t y, int32_t width, int32_t height, Gump* notifyTarget,
                     InputControl* owner, int32_t frameArt, bool wideText);
    ~CPanelChoiceGump() override;

    bool IsPointerInside() const { return pointerInside_; }

    void Redraw() override;
    void Activate(int32_t x, int32_t y) override;

    bool IsClosedByCloseAll() const override { return false; }
    void OnMouseHover(int32_t x, int32_t y) override;
    void OnMouseLeave() override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;

  protected:
    void OnClosing() override;

  private:
    void Finish();

    bool pointerInside_ = false;
    bool finished_ = false;
};
