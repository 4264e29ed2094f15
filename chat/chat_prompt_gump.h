#pragma once

#include "core/live_objects.h"
#include "ui/panel.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class Button;
class PanelBorder;
class TextListPanel;

// The small dialog of the conference chat: a title, one or two labelled entry lines, OK and Cancel.
// With an owner it reports to the owner's dialog operations when it goes; without one (the chat name
// asked for by the server) an accepted name is sent as the open-chat request.
class ChatPromptGump : public Panel {
  public:
    static constexpr int32_t DialogWidth = 200;
    static constexpr int32_t RowHeight = 18;

    ChatPromptGump(Panel* owner, int32_t id, std::u16string_view title, std::u16string_view label,
                   std::u16string_view secondLabel);
    ~ChatPromptGump() override;

    int32_t Id() const { return id_; }
    bool IsCancelled() const { return cancelled_; }
    TextListPanel* Entry() const { return entry_; }
    TextListPanel* SecondEntry() const { return secondEntry_; }
    // OK, or Enter in an entry; Cancel.
    void Accept();
    void Cancel();

    bool OnLineEntered(const WideString& line, Gump* sender) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnLButtonDown(int32_t, int32_t) override {}
    void OnKey(int key) override;

  protected:
    void OnClosing() override;

  private:
    Weak<Gump> owner_;
    bool owned_ = false;
    int32_t id_ = -1;
    bool cancelled_ = true;
    bool reported_ = false;
    TextListPanel* title_ = nullptr;
    TextListPanel* label_ = nullptr;
    TextListPanel* entry_ = nullptr;
    TextListPanel* secondLabel_ = nullptr;
    TextListPanel* secondEntry_ = nullptr;
    std::array<PanelBorder*, 7> strips_{};
    Button* ok_ = nullptr;
    Button* cancel_ = nullptr;
};
