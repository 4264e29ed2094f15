#pragma once

#include "core/live_objects.h"
#include "ui/gump.h"

#include <cstdint>

// The framework's message box. Only what the window list asks of it is here so far.
class WaitingGump : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::WaitingGump;
    WaitingGump(int32_t x, int32_t y, const char* message, Gump* owner, bool busy, bool blocking,
                int32_t kindValue, bool framed);
    WaitingGump(int32_t x, int32_t y, const char16_t* message, Gump* owner, bool busy, bool blocking,
                int32_t kindValue, bool framed);

    // What the box's button (and Enter) runs instead of the usual cancel.
    void SetButtonCallback(void (*callback)(Gump* box));

    Gump* OwnerGump() const { return owner_.Get(); }
    void ForgetOwner() { owner_.Reset(); }

  protected:
    Weak<Gump> owner_;
};
