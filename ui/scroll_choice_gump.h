#pragma once

#include "ui/gump.h"

#include <cstdint>

// A scrolling list of up to 100 entries to choose one from; the choice goes to the notify target
// with the entry's value. Only what its callers ask of it is here so far.
class ScrollChoiceGump : public Gump {
  public:
    using NotifyTarget = void (*)(int32_t value);

    ScrollChoiceGump(NotifyTarget target, int32_t frameArt, int32_t x, int32_t y, int32_t width,
                     int32_t height, bool serverListMode);
    void AddEntry(int32_t value, const char* text);
    void ClearEntries();
};
