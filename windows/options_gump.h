#pragma once

#include "ui/gump.h"

// The options window. Only what the key path asks of it is here so far.
class OptionsGump : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::OptionsGump;
    OptionsGump();

    // The field that takes the next key for a binding.
    virtual Gump* KeyCaptureField() const;
};
