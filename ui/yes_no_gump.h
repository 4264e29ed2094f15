#pragma once

#include "ui/dialog_drag.h"
#include "ui/gump.h"

#include <string>

// A 400 x 300 question centred on the screen that becomes the modal dialog; its one button calls
// onYes with the dialog (none: the button only closes it).
class YesNoGump : public Gump {
  public:
    YesNoGump(const char16_t* question, void (*onYes)(Gump* dialog));

    const std::u16string& Question() const { return question_; }

    void OnLButtonDown(int32_t x, int32_t y) override { drag_.Press(*this, x, y); }
    void OnMouseDrag(int32_t x, int32_t y) override { drag_.Drag(*this, x, y); }
    void OnLButtonUp(int32_t, int32_t) override { drag_.Release(*this); }

  protected:
    void OnClosing() override;

  private:
    std::u16string question_;
    DialogDrag drag_;
};
