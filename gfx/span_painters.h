#pragma once

#include "gfx/painter_state.h"
#include "gfx/pixel_layout.h"

#include <cstdint>

// The per-run pixel routine every picture is drawn through: combines count (at least 1) source
// pixels with the destination pixels under them and writes only inside those count pixels.
using SpanPainter = void (*)(uint16_t* destination, const uint16_t* source, int32_t count);

// Holds the painters in one layout for a scope (art is stored as 555) and puts the previous
// layout back after it.
class ScopedPainterLayout {
  public:
    explicit ScopedPainterLayout(PixelLayout layout) : previous_(ThePainterState().PainterLayout) {
        ThePainterState().PainterLayout = layout;
    }
    ~ScopedPainterLayout() { ThePainterState().PainterLayout = previous_; }
    ScopedPainterLayout(const ScopedPainterLayout&) = delete;
    ScopedPainterLayout& operator=(const ScopedPainterLayout&) = delete;

  private:
    PixelLayout previous_;
};

// Keyed painters leave the destination under a source 0; translucent results get their lowest bit
// set so that a blend never becomes the transparent 0.
void Blit_Copy(uint16_t* destination, const uint16_t* source, int32_t count);
void Blit_CopyKeyed(uint16_t* destination, const uint16_t* source, int32_t count);
void Blit_Stipple(uint16_t* destination, const uint16_t* source, int32_t count);
void Blit_Hue(uint16_t* destination, const uint16_t* source, int32_t count);
void Blit_HueAll(uint16_t* destination, const uint16_t* source, int32_t count);
void Blit_HueKeyed(uint16_t* destination, const uint16_t* source, int32_t count);
void Blit_HueGrey(uint16_t* destination, const uint16_t* source, int32_t count);
void Blit_HueGreyKeyed(uint16_t* destination, const uint16_t* source, int32_t count);
// The glyph painter: Blit_HueGreyKeyed with its own hue entry.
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
// Recolours blood-red pixels to the "CensoredBloodColor" preference, darkened by their red.
void Blit_Darken(uint16_t* destination, const uint16_t* source, int32_t count);
