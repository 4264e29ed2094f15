#pragma once

#include "ui/gump.h"

// The push button of the controls. Only what the window list asks of it is here so far.
class Button : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::Button;

    // 0 for a button of its parent's normal form, 1 for one of the minimised form.
    int32_t MinimisedStateValue() const { return minimisedStateValue_; }

  protected:
    Button() { AddKind(GumpKind::Button); }
    int32_t minimisedStateValue_ = 0;
};
