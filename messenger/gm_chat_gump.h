#pragma once

#include "ui/panel.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class Button;
class PanelBorder;
class PanelScrollBar;
class TextListPanel;

// The window in which the player talks with a game master over the messaging connection: a title
// row, the received lines above the player's input area, a scroll bar beside them. Opening it, every
// typed line and closing it each send one command line to the service.
class GmChatGump : public Panel {
  public:
    static constexpr GumpKind kKind = GumpKind::GmChatGump;
    static constexpr int32_t InputAreaHeight = 120;
    static constexpr int32_t MinimumWidth = 93;
    static constexpr int32_t MinimumHeight = 98;
    static constexpr size_t PartnerNameUnits = 256;

    GmChatGump(int32_t x, int32_t y, int32_t width, int32_t height, int32_t sessionId,
               std::u16string_view partnerName);
    ~GmChatGump() override;

    int32_t SessionId() const { return sessionId_; }
    const std::u16string& PartnerName() const { return partnerName_; }

    // A received line in the colours of its message type, the characters from highlightStart to
    // highlightEnd in the highlight colour.
    void AddLine(std::u16string_view text, int32_t messageType, int32_t highlightStart, int32_t highlightEnd,
                 std::u16string_view language);
    // A "/m" payload from the service: its text after the session id and the partner name, as a
    // line of message type 0.
    void AddReceivedLine(std::u16string_view payload);
    // Sends the typed line to the GM; always accepted.
    bool SendTypedLine(std::u16string_view text);
    // Appends to the input line and takes the keyboard focus; a text ending in "$" sends the line.
    void InsertText(std::u16string_view text);

    TextListPanel* TitleList() const { return title_; }
    TextListPanel* History() const { return history_; }
    TextListPanel* InputList() const { return input_; }
    PanelScrollBar* ScrollBar() const { return scroll_; }
    Button* CloseButton() const { return close_; }
    Button* MinimiseButton() const { return minimise_; }

    void OnNotify(const WideString& what, Gump* sender) override;
    bool OnLineEntered(const WideString& line, Gump* sender) override;
    void OnScrollChanged(int32_t position, int32_t range, int32_t id) override;
    void OnScrollBarMoved(int32_t position, int32_t range, Gump* sender) override;
    void OnScrollBarStep(int32_t down, Gump* sender) override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t, int32_t) override {}
    void OnMouseDrag(int32_t x, int32_t y) override;
    void OnIdle() override;
    void OnKey(int key) override;
    void OnKillFocus() override;
    void Resize(int32_t width, int32_t height, int32_t flag) override;

  protected:
    void OnClosing() override;

  private:
    void Layout();
    void FocusInput();

    int32_t sessionId_ = 0;
    std::u16string partnerName_;
    bool closed_ = false;
    bool pressed_ = false;
    int clickState_ = 0;
    uint32_t firstPressTime_ = 0;
    bool dragStarted_ = false;
    int32_t pressX_ = 0, pressY_ = 0;

    std::array<PanelBorder*, 7> strips_{};
    TextListPanel* title_ = nullptr;
    TextListPanel* history_ = nullptr;
    TextListPanel* input_ = nullptr;
    PanelScrollBar* scroll_ = nullptr;
    Button* minimise_ = nullptr;
    Button* close_ = nullptr;
    Button* grip_ = nullptr;
};

// The open GM chat window, or null.
GmChatGump* TheGmChatGump();
// Brings the open GM chat window to the front; otherwise, while the messaging connection is open,
// opens one for the last GM chat request at its saved place (which announces it to the service).
void OpenGmChat();
