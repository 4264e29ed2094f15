#pragma once

#include "ui/dialog_drag.h"
#include "ui/gump.h"

#include <string>

// A yes/no question that becomes the modal dialog; neither a right click nor Escape closes it, only
// its buttons do. A missing answer only closes the dialog.
class YesNoGump : public Gump {
  public:
    using Answer = void (*)(Gump* dialog);

    // 400 x 300, centred on the screen, the question in an HTML view and one button (onYes).
    YesNoGump(const char16_t* question, Answer onYes);
    // The size of its background art, centred on the screen: the question in an 8-bit font above a
    // no and a yes button.
    YesNoGump(const char* question, Answer onYes, Answer onNo);

    const std::u16string& Question() const { return question_; }

    void OnLButtonDown(int32_t x, int32_t y) override { drag_.Press(*this, x, y); }
    void OnMouseDrag(int32_t x, int32_t y) override { drag_.Drag(*this, x, y); }
    void OnLButtonUp(int32_t, int32_t) override { drag_.Release(*this); }
    // Answers nothing, but gives the pointer back, so that the next press reaches the buttons.
    void OnRButtonUp(int32_t x, int32_t y) override;

  protected:
    void OnClosing() override;

  private:
    std::u16string question_;
    DialogDrag drag_;
};
