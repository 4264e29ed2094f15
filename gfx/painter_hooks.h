#pragma once

#include <cstdint>

// What the painters read from the floors above them: resources fills the hue ramps and settings the
// censored blood colour at start-up. An empty hook answers the value named beside it, which is what
// the painters' own tests see.
struct PainterHooks {
    // The 32 colours (555, dark to light) of a hue table entry; an entry outside the table reads
    // entry 0.
    const uint16_t* (*hueRamp)(int32_t entry) = nullptr; // empty: 32 times black
    // The "CensoredBloodColor" preference (555).
    int32_t (*censoredBloodColor)() = nullptr; // empty: 0x03E0
};
PainterHooks& ThePainterHooks();

const uint16_t* HueRamp(int32_t entry);
int32_t CensoredBloodColor();
