#pragma once

#include "gfx/pixel_layout.h"
#include "gfx/shade_tables.h"

#include <cstdint>

// Where the run-length drawers paint: rows of pitch pixels, as many whole rows as the span holds.
struct PainterTargetState {
    uint16_t* pixels = nullptr;
    int32_t pitch = 0;
    int32_t rows = 0;
};

// What the painters draw with: main thread only; each drawing routine sets what it needs before
// drawing. Only tests start over with Reset().
struct PainterState {
    // The hue painters' ramp: an entry index of the hue table (not a hue number); an index outside
    // the table reads entry 0.
    int32_t PainterHue = 0;
    // The blend painters' channel table (see SelectShadeTable).
    const uint8_t* PainterShadeTable = ShadeTableForMode(0).data();
    // Inverted by every stipple run; never reset while drawing, so successive runs alternate.
    uint32_t StipplePhase = 0;
    // The layout of the pixels being painted: 565 destinations blend field by field in 565, and hue
    // and preference colours (stored as 555) are written converted. Source art is in the same layout.
    PixelLayout PainterLayout = PixelLayout::Rgb555;
    // Where the run-length drawers paint (see Blit_SetTarget).
    PainterTargetState PainterTarget;

    void Reset();
};

PainterState& ThePainterState();
