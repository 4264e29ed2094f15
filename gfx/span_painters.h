#pragma once

#include "gfx/painter_hooks.h"
#include "gfx/pixel_layout.h"
#include "gfx/shade_tables.h"

#include <cstdint>

// What the span painters read besides their pixels. Every Painter carries its own, so painters with
// different hues, tables or phases can draw side by side.
struct SpanState {
    // The hue painters' 32 colours (555, dark to light): a ramp of HueRamp.
    const uint16_t* hueRamp = HueRamp(0);
    // The blend painters' channel table (see ShadeTableForMode).
    const uint8_t* shadeTable = ShadeTableForMode(0).data();
    // Inverted by every stipple run, so that successive runs alternate between odd and even pixels.
    uint32_t stipplePhase = 0;
    // The layout of the pixels being painted: 565 destinations blend field by field in 565, and hue
    // and preference colours (stored as 555) are written converted. Source art is in the same layout.
    PixelLayout layout = PixelLayout::Rgb555;
};

// The per-run pixel routine every picture is drawn through: combines count (at least 1) source
// pixels with the destination pixels under them and writes only inside those count pixels.
using SpanRoutine = void (*)(SpanState& state, uint16_t* destination, const uint16_t* source, int32_t count);
// The same routines without a painter: they read the default painter state (ThePainterState()), as
// do the three-argument painters below.
using SpanPainter = void (*)(uint16_t* destination, const uint16_t* source, int32_t count);

// Keyed painters leave the destination under a source 0; translucent results get their lowest bit
// set so that a blend never becomes the transparent 0.
void Blit_Copy(SpanState& state, uint16_t* destination, const uint16_t* source, int32_t count);
void Blit_CopyKeyed(SpanState& state, uint16_t* destination, const uint16_t* source, int32_t count);
void Blit_Stipple(SpanState& state, uint16_t* destination, const uint16_t* source, int32_t count);
void Blit_Hue(SpanState& state, uint16_t* destination, const uint16_t* source, int32_t count);
void Blit_HueAll(SpanState& state, uint16_t* destination, const uint16_t* source, int32_t count);
void Blit_HueKeyed(SpanState& state, uint16_t* destination, const uint16_t* source, int32_t count);
void Blit_HueGrey(SpanState& state, uint16_t* destination, const uint16_t* source, int32_t count);
void Blit_HueGreyKeyed(SpanState& state, uint16_t* destination, const uint16_t* source, int32_t count);
// The glyph painter: Blit_HueGreyKeyed with its own hue entry.
void Blit_HueGreyKeyed565(const SpanState& state, uint16_t* destination, const uint16_t* source,
                          int32_t count, int32_t hue);
void Blit_Translucent75(SpanState& state, uint16_t* destination, const uint16_t* source, int32_t count);
void Blit_Translucent25(SpanState& state, uint16_t* destination, const uint16_t* source, int32_t count);
void Blit_KeyedTranslucent75(SpanState& state, uint16_t* destination, const uint16_t* source, int32_t count);
void Blit_TranslucentAverage(SpanState& state, uint16_t* destination, const uint16_t* source, int32_t count);
void Blit_HueTranslucent75(SpanState& state, uint16_t* destination, const uint16_t* source, int32_t count);
void Blit_HueGreyTranslucent75(SpanState& state, uint16_t* destination, const uint16_t* source,
                               int32_t count);
void Blit_HueKeyedTranslucent75(SpanState& state, uint16_t* destination, const uint16_t* source,
                                int32_t count);
void Blit_HueGreyKeyedTranslucent75(SpanState& state, uint16_t* destination, const uint16_t* source,
                                    int32_t count);
void Blit_Blend(SpanState& state, uint16_t* destination, const uint16_t* source, int32_t count);
void Blit_HueBlend(SpanState& state, uint16_t* destination, const uint16_t* source, int32_t count);
// Recolours blood-red pixels to the "CensoredBloodColor" preference, darkened by their red.
void Blit_Darken(SpanState& state, uint16_t* destination, const uint16_t* source, int32_t count);

// The same painters on the default painter state.
void Blit_Copy(uint16_t* destination, const uint16_t* source, int32_t count);
void Blit_CopyKeyed(uint16_t* destination, const uint16_t* source, int32_t count);
void Blit_Stipple(uint16_t* destination, const uint16_t* source, int32_t count);
void Blit_Hue(uint16_t* destination, const uint16_t* source, int32_t count);
void Blit_HueAll(uint16_t* destination, const uint16_t* source, int32_t count);
void Blit_HueKeyed(uint16_t* destination, const uint16_t* source, int32_t count);
void Blit_HueGrey(uint16_t* destination, const uint16_t* source, int32_t count);
void Blit_HueGreyKeyed(uint16_t* destination, const uint16_t* source, int32_t count);
void Blit_HueGreyKeyed565(uint16_t* destination, const uint16_t* source, int32_t count, int32_t hue);
void Blit_Translucent75(uint16_t* destination, const uint16_t* source, int32_t count);
void Blit_Translucent25(uint16_t* destination, const uint16_t* source, int32_t count);
void Blit_KeyedTranslucent75(uint16_t* destination, const uint16_t* source, int32_t count);
void Blit_TranslucentAverage(uint16_t* destination, const uint16_t* source, int32_t count);
void Blit_HueTranslucent75(uint16_t* destination, const uint16_t* source, int32_t count);
void Blit_HueGreyTranslucent75(uint16_t* destination, const uint16_t* source, int32_t count);
void Blit_HueKeyedTranslucent75(uint16_t* destination, const uint16_t* source, int32_t count);
void Blit_HueGreyKeyedTranslucent75(uint16_t* destination, const uint16_t* source, int32_t count);
void Blit_Blend(uint16_t* destination, const uint16_t* source, int32_t count);
void Blit_HueBlend(uint16_t* destination, const uint16_t* source, int32_t count);
void Blit_Darken(uint16_t* destination, const uint16_t* source, int32_t count);
