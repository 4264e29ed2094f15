#pragma once

#include <cstdint>

class Gump;

// What the options window hears from the controls it opened: the hue picker's choice and its own
// scroll bar. The options window fills these at start-up; an empty hook does nothing.
struct OptionsWindowHooks {
    // The options window hears the hue its picker chose, or -1 when it was cancelled.
    void (*optionsHuePicked)(int32_t hue) = nullptr;
    // The options window's own scroll bar: an arrow fired (0 up, 1 down), or its thumb was dragged.
    void (*optionsScrollStep)(int32_t id, Gump* bar) = nullptr;
    void (*optionsSetScrollFromBar)(int32_t position, int32_t range, Gump* bar) = nullptr;
};
OptionsWindowHooks& TheOptionsWindowHooks();
