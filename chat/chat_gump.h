#pragma once

#include "core/live_objects.h"
#include "ui/panel.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class Button;
class PanelBorder;
class PanelScrollBar;
class PopupMenuPanel;
class TextListPanel;

// The conference chat window: a conference menu and a command menu along the top, the chat text
// over the player's input line on the left, the users present on the right, split by two dividers
// measured from the right and the bottom edge.
class ChatGump : public Panel {
  public:
    static constexpr GumpKind kKind = GumpKind::ChatGump;
    static constexpr int32_t DefaultVerticalDivider = 200;
    static constexpr int32_t DefaultHorizontalDivider = 120;
    static constexpr int32_t MinimumLeftWidth = 34;
    static constexpr int32_t MinimumTopHeight = 90;
    // The smallest sizes the resize grip and the divider grip offer.
    static constexpr int32_t MinimumResizeWidth = 93;
    static constexpr int32_t MinimumResizeHeight = 98;
    static constexpr int32_t MinimumDividerWidth = 39;
    static constexpr int32_t MinimumDividerHeight = 80;
    // The minimised picture, and the one shown while a private line waits.
    static constexpr int32_t MinimisedArt = 2642;
    static constexpr int32_t WaitingLineArt = 2643;

    struct Conference {
        std::u16string name;
        std::u16string joinText;
    };
    struct Command {
        std::u16string label;
        std::u16string text;
    };

    ChatGump(int32_t x, int32_t y, int32_t width, int32_t height, std::u16string_view chatName);
    ~ChatGump() override;

    const std::u16string& ChatName() const { return chatName_; }
    const std::vector<Conference>& Conferences() const { return conferences_; }
    const std::vector<Command>& Commands() const { return commands_; }
    int32_t VerticalDivider() const { return verticalDivider_; }
    int32_t HorizontalDivider() const { return horizontalDivider_; }
    void SetDividers(int32_t vertical, int32_t horizontal);
    int32_t LeftPaneWidth() const;
    int32_t TopPaneHeight() const;

    void AddChannel(std::u16string_view name, bool flag);
    void RemoveChannel(std::u16string_view name);
    // A line in the kind's colours; the characters from nameStart to nameEnd in the name colour.
    void AddText(std::u16string_view text, int32_t kind, int32_t nameStart, int32_t nameEnd,
                 std::u16string_view language);
    void SetConferenceLabel(std::u16string_view text);
    // A user: kind 1 and 3 operators, 2 muted, others plain.
    void SetUser(std::u16string_view name, int32_t kind);
    void RemoveUser(std::u16string_view name);
    void ClearUsers();
    // Message 39 while minimised marks the window until it is restored.
    void MarkNewLine();
    bool HasNewLineMark() const { return newLineMark_; }
    // The art the minimised window shows now.
    int32_t MinimisedPicture() const { return newLineMark_ ? WaitingLineArt : MinimisedArt; }

    TextListPanel* ConferenceLabel() const { return conferenceLabel_; }
    TextListPanel* CommandLabel() const { return commandLabel_; }
    TextListPanel* ChatText() const { return chatText_; }
    TextListPanel* InputLine() const { return input_; }
    TextListPanel* UserList() const { return users_; }
    PopupMenuPanel* ConferenceMenu() const;
    PopupMenuPanel* CommandMenu() const;
    Button* ResizeGrip() const { return resizeGrip_; }
    Button* DividerGrip() const { return dividerGrip_; }

    void OnCommand(int32_t id) override;
    void OnNotify(const WideString& what, Gump* sender) override;
    bool OnLineEntered(const WideString& line, Gump* sender) override;
    void OnDialogAccept(Gump* dialog, const WideString& first, const WideString& second) override;
    void OnScrollChanged(int32_t position, int32_t range, int32_t id) override;
    void OnScrollBarMoved(int32_t position, int32_t range, Gump* sender) override;
    void OnScrollBarStep(int32_t down, Gump* sender) override;
    void Draw(Painter& painter) override;
    bool HitTest(int32_t x, int32_t y) const override;
    Gump* ChildAtPoint(int32_t x, int32_t y, Gump* excluded) override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnMouseDrag(int32_t x, int32_t y) override;
    void OnIdle() override;
    void OnKey(int key) override;
    void OnKillFocus() override;
    void Resize(int32_t width, int32_t height, int32_t flag) override;

  protected:
    void OnClosing() override;

  private:
    void LayoutFrame();
    void LayoutChildren();
    void FocusInput();
    PopupMenuPanel* OpenMenu(const std::vector<std::u16string>& rows, int32_t x);

    std::u16string chatName_;
    std::vector<Conference> conferences_;
    // Where each conference the server named stands in conferences_ (entry 0 is the player's own),
    // so that a long list grows in proportion to its length; made again when it has fallen behind.
    std::unordered_map<std::u16string, size_t> conferenceIndex_;
    std::vector<Command> commands_;
    int32_t verticalDivider_ = DefaultVerticalDivider;
    int32_t horizontalDivider_ = DefaultHorizontalDivider;
    Weak<Gump> conferenceMenu_;
    Weak<Gump> commandMenu_;
    bool held_ = false;
    int32_t pressX_ = 0, pressY_ = 0;
    // Clicks on the minimised window: 0 none, 1 one pending, 2 a double click.
    int32_t clickState_ = 0;
    uint32_t firstClickTime_ = 0;
    bool dragging_ = false;
    bool newLineMark_ = false;
    bool closed_ = false;

    std::array<PanelBorder*, 9> strips_{};
    PanelScrollBar* textScroll_ = nullptr;
    PanelScrollBar* userScroll_ = nullptr;
    TextListPanel* conferenceLabel_ = nullptr;
    TextListPanel* commandLabel_ = nullptr;
    TextListPanel* chatText_ = nullptr;
    TextListPanel* input_ = nullptr;
    TextListPanel* users_ = nullptr;
    Button* minimise_ = nullptr;
    Button* close_ = nullptr;
    Button* conferenceButton_ = nullptr;
    Button* commandButton_ = nullptr;
    Button* resizeGrip_ = nullptr;
    Button* dividerGrip_ = nullptr;
};

// The open chat window, or null.
ChatGump* TheChatGump();
