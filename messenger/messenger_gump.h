#pragma once

#include "resources/image16.h"
#include "ui/panel.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class Button;
class HtmlView;
class MessengerList;

// The common base of the messenger's windows: a framed background with a title, an optional notice
// text and up to four header rows, fifteen standard buttons made on demand and placed by placement
// codes, the child views and list of the window, and a minimised icon that shows whether unread mail
// waits. Each window says what its commands do.
class MessengerGump : public Panel {
  public:
    static constexpr GumpKind kKind = GumpKind::MessengerGump;
    static constexpr int32_t StandardControlCount = 15;
    static constexpr int32_t UnreadIconArt = 4000;
    static constexpr int32_t IconArt = 4001;
    static constexpr int32_t RestoreSound = 81;
    // The near black of the window's own texts (title, notice, header rows) and of the text in its
    // fields. Never 0: that is the see-through key of every picture a view is blitted from.
    static constexpr uint16_t TextColour = 1;

    explicit MessengerGump(int32_t frameStyle);
    ~MessengerGump() override;

    // Creates the control once, as a child, and records its placement code; another call for the
    // same number, or a number outside 0 to 14, does nothing. The tooltip tells what the control does
    // where the window's command differs from the usual one.
    void CreateStandardControl(int32_t number, int32_t placementCode, std::u16string_view tooltip = {});
    Button* Control(int32_t number) const;
    void DrawFrame();
    void LayoutControls();
    // Sets the size (0 or less keeps the current one; the minimum always applies), then draws the
    // frame and places the controls and views.
    void Relayout(int32_t width, int32_t height);
    virtual void UpdateButtonStates() {}

    void SetTitle(std::u16string_view title, bool centred);
    void SetNoticeText(std::u16string_view text);
    void SetMinimumSize(int32_t width, int32_t height);
    void SetLabelText(std::u16string_view text);

    const std::u16string& Title() const { return title_; }
    const std::u16string& NoticeText() const { return noticeText_; }
    int32_t FrameStyle() const { return frameStyle_; }
    int32_t MinimumWidth() const { return minimumWidth_; }
    int32_t MinimumHeight() const { return minimumHeight_; }

    void Draw(Painter& painter) override;
    bool HitTest(int32_t x, int32_t y) const override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnRButtonDown(int32_t, int32_t) override {}
    void OnRButtonUp(int32_t x, int32_t y) override;
    void OnMouseDrag(int32_t x, int32_t y) override;
    void OnIdle() override;
    void OnKey(int key) override;
    void Resize(int32_t width, int32_t height, int32_t flag) override;
    bool OnDialogResult(int32_t, int32_t, int32_t) override { return true; }
    void OnCommand(int32_t) override {}
    // A dialog that hands back a text (the description editor).
    virtual void OnTextResult(int32_t, std::u16string_view) {}

    // Header rows.
    bool showTo = false, showFrom = false, showDate = false, showSubject = false;
    std::u16string toText, fromText, dateText, subjectText;

    // Child views and the list, each optional; the window's children own them.
    MessengerList* listControl = nullptr;
    HtmlView* recipientView = nullptr;
    HtmlView* subjectView = nullptr;
    HtmlView* bodyView = nullptr;
    HtmlView* noticeView = nullptr;
    // The body view is a one-row editor under the notice text.
    bool editorNotice = false;

  protected:
    // The window and the window above it that moves with it (the picker of a compose window).
    virtual Gump* CompanionWindow() const { return nullptr; }

  private:
    void PlaceControl(int32_t number);
    void PlaceViews();
    void DrawLabel(Painter& painter);
    bool IconHit(int32_t x, int32_t y) const;

    int32_t frameStyle_ = 0;
    std::u16string title_;
    bool titleCentred_ = false;
    std::u16string noticeText_;
    std::u16string labelText_;
    std::array<Button*, StandardControlCount> controls_{};
    std::array<int32_t, StandardControlCount> placementCodes_{};
    int32_t minimumWidth_ = 320, minimumHeight_ = 160;
    bool pressed_ = false;
    int32_t clickState_ = 0;
    uint32_t firstClickTime_ = 0;
    bool dragged_ = false;
    int32_t pressX_ = 0, pressY_ = 0;
    Image16 unreadIcon_, icon_;
};

// The width, height and base art of the frame's top-right piece, for placement.
struct MessengerFrameMetrics {
    int32_t cornerWidth = 0, cornerHeight = 0;
};
MessengerFrameMetrics MessengerFrameOf(int32_t frameStyle);
int32_t MessengerFrameArt(int32_t frameStyle);

// The number of unread stored messages, which the minimised icons show.
size_t CountUnreadMessages();
