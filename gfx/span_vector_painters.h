#pragma once

#include "gfx/pixel_layout.h"

#include <cstdint>

// The span painters whose inner loops have vector forms, one table per instruction set, all giving
// the same pixels as the per-pixel forms. Source and destination must be the same pixels or not
// overlap at all; the span painters fall back to the per-pixel forms for other overlaps.
struct SpanVectorPainters {
    const char* name;
    void (*copyKeyed)(uint16_t* destination, const uint16_t* source, int32_t count);
    // 3/4 source over 1/4 destination, lowest bit set; the keyed form skips source 0.
    void (*translucent75)(PixelLayout layout, uint16_t* destination, const uint16_t* source, int32_t count);
    void (*keyedTranslucent75)(PixelLayout layout, uint16_t* destination, const uint16_t* source,
                               int32_t count);
    // 1/4 source over 3/4 destination, lowest bit set.
    void (*translucent25)(PixelLayout layout, uint16_t* destination, const uint16_t* source, int32_t count);
    // Non-zero source averaged 1:1 with the destination, lowest bit set.
    void (*translucentAverage)(PixelLayout layout, uint16_t* destination, const uint16_t* source,
                               int32_t count);
    // Field by field through the blend of a draw mode (mode & 15, as ShadeTableForMode chooses).
    void (*blend)(PixelLayout layout, int mode, uint16_t* destination, const uint16_t* source, int32_t count);
    // Each pixel the ramp's colour (32 colours, stored as 555) at its red field; the keyed form skips
    // source 0.
    void (*hueByRed)(PixelLayout layout, const uint16_t* ramp, uint16_t* destination, const uint16_t* source,
                     int32_t count);
    void (*keyedHueByRed)(PixelLayout layout, const uint16_t* ramp, uint16_t* destination,
                          const uint16_t* source, int32_t count);
};

// The per-pixel forms, the reference the vector forms are measured against.
const SpanVectorPainters& ScalarSpanPainters();
// 128-bit forms: every x86-64 processor has them.
const SpanVectorPainters& Sse2SpanPainters();
// 256-bit forms, or null when this processor lacks AVX2.
const SpanVectorPainters* Avx2SpanPainters();
// The 256-bit forms whatever the processor: only for Avx2SpanPainters, which asks first.
const SpanVectorPainters& Avx2SpanPaintersUnasked();
// The widest forms this processor runs, chosen once.
const SpanVectorPainters& ActiveSpanPainters();
