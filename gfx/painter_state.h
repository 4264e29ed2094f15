#pragma once

#include "gfx/bitmap16_view.h"
#include "gfx/geometry.h"
#include "gfx/pixel_layout.h"
#include "gfx/shade_tables.h"

#include <cstdint>

// The default painter: the state of the drawing entry points that take no Painter (the
// three-argument span painters, SelectShadeTable, Blit_SetTarget and the run-length drawers beside
// it, Image16's blend line). Drawing code carries its own state in a Painter (gfx/painter.h) and
// leaves this one alone. Main thread only; tests start over with Reset().
struct PainterState {
    // The hue painters' ramp: an entry index of the hue table (not a hue number); an index outside
    // the table reads entry 0.
    int32_t PainterHue = 0;
    // The blend painters' channel table (see SelectShadeTable).
    const uint8_t* PainterShadeTable = ShadeTableForMode(0).data();
    // Inverted by every stipple run; never reset while drawing, so successive runs alternate.
    uint32_t StipplePhase = 0;
    // The layout of the pixels being painted (see SpanState::layout).
    PixelLayout PainterLayout = PixelLayout::Rgb555;
    // Where the run-length drawers paint (see Blit_SetTarget).
    Bitmap16View PainterTarget;
    // The colour Image16::BlendLine mixes in (see Image16::SetBlendColour).
    uint16_t LineBlendColour = 0;

    void Reset();
};

PainterState& ThePainterState();
