/*
 * Combines runs of source pixels with the destination beneath them. A painter taking a SpanState
 * either applies a scalar per-pixel rule through PaintEach, specialised for the pixel layout by
 * ForLayout, or asks PaintersFor for the scalar or CPU-specific table of routines, depending on
 * run length and overlap. The three-argument painters build a temporary SpanState from the default
 * painter state, run the matching painter and store the stipple phase back. Hue ramps stay in 555
 * and are converted as they are read.
 */
#include "gfx/span_painters.h"

#include "gfx/painter_hooks.h"
#include "gfx/painter_state.h"
#include "gfx/span_vector_painters.h"

#include <algorithm>
#include <cstdint>

namespace {

// Field access per layout. Shade indexes and table indexes are always five bits, so a pixel with
// stray high bits can never reach past a 32-colour ramp or a 32 x 32 table.
struct Layout555 {
    // Halving a whole pixel at once would push each field's lowest bit into the field below; these
    // masks clear one or two low bits first, so the shifts stay inside their field.
    static constexpr uint32_t Half = 0x7BDE;
    static constexpr uint32_t Quarter = 0x739C;
    static int Red(uint32_t p) { return static_cast<int>((p >> 10) & 0x1F); }
    static int Green(uint32_t p) { return static_cast<int>((p >> 5) & 0x1F); }
    static int Blue(uint32_t p) { return static_cast<int>(p & 0x1F); }
    static uint16_t Pack(int r, int g, int b) { return static_cast<uint16_t>((r << 10) | (g << 5) | b); }
    static uint16_t FromStored(uint16_t colour) { return colour; }
    // Compares red and green with green and blue in one step: 0x4210 gives 0x210 on both sides. A
    // set bit 15 survives the shift but not the mask, so such a pixel is never grey.
    static bool IsGrey(uint32_t p) { return (p >> 5) == (p & 0x3FF); }
};

// Green's sixth (lowest) bit takes no part in shades, greys and tables and is written as 0.
struct Layout565 {
    static constexpr uint32_t Half = 0xF7DE;
    static constexpr uint32_t Quarter = 0xE79C;
    static int Red(uint32_t p) { return static_cast<int>((p >> 11) & 0x1F); }
    static int Green(uint32_t p) { return static_cast<int>((p >> 6) & 0x1F); }
    static int Blue(uint32_t p) { return static_cast<int>(p & 0x1F); }
    static uint16_t Pack(int r, int g, int b) { return static_cast<uint16_t>((r << 11) | (g << 6) | b); }
    static uint16_t FromStored(uint16_t colour) { return Convert555To565(colour); }
    static bool IsGrey(uint32_t p) { return Red(p) == Green(p) && Green(p) == Blue(p); }
};

template <typename Body> void ForLayout(PixelLayout layout, Body&& body) {
    // Chosen once per run, so the pixel loop has no layout branch. The body uses only the type of
    // the object it gets; a layout other than Rgb565 is taken as 555.
    if (layout == PixelLayout::Rgb565) {
        body(Layout565{});
    } else {
        body(Layout555{});
    }
}

template <typename L> uint16_t Shade(const uint16_t* ramp, int index) {
    // The ramp has 32 entries, so index must be a five-bit field; the 555 shade is converted for a
    // 565 destination.
    return L::FromStored(ramp[index]);
}

// 3/4 of a over 1/4 of b, lowest bit set.
template <typename L> uint16_t ThreeQuartersOver(uint32_t a, uint32_t b) {
    // Adds a quarter of each pixel, then half of a. A blue field of 31 over 0 goes 28, 14, 44, 22,
    // and the final bit makes 23. The sums are 32-bit so that the top field's carry survives until
    // the shift.
    return static_cast<uint16_t>((((((b & L::Quarter) + (a & L::Quarter)) >> 1) + (a & L::Half)) >> 1) | 1);
}

// Every painter built from a per-pixel rule: keyed ones skip source 0.
template <bool Keyed, typename Rule>
void PaintEach(uint16_t* destination, const uint16_t* source, int32_t count, Rule&& rule) {
    // Runs front to back, reading each source pixel just before its destination is written; on
    // overlapping runs a later source pixel may therefore be one already painted.
    for (int32_t i = 0; i < count; ++i) {
        const uint16_t s = source[i];
        if (Keyed && s == 0) {
            continue;
        }
        destination[i] = rule(destination[i], s);
    }
}

template <bool Keyed, bool GreyOnly>
void PaintHueByRed(PixelLayout pixelLayout, const uint16_t* ramp, uint16_t* destination,
                   const uint16_t* source, int32_t count) {
    ForLayout(pixelLayout, [&](auto layout) {
        using L = decltype(layout);
        PaintEach<Keyed>(destination, source, count, [ramp](uint16_t, uint16_t s) {
            // Pixels with a colour of their own are copied as they are. Source 0 counts as grey,
            // so the unkeyed form paints it with the ramp's first shade.
            if (GreyOnly && !L::IsGrey(s)) {
                return s;
            }
            return Shade<L>(ramp, L::Red(s));
        });
    });
}

template <bool Keyed, bool GreyOnly>
void PaintHueTranslucent(const SpanState& state, uint16_t* destination, const uint16_t* source,
                         int32_t count) {
    const uint16_t* ramp = state.hueRamp;
    ForLayout(state.layout, [&](auto layout) {
        using L = decltype(layout);
        PaintEach<Keyed>(destination, source, count, [ramp](uint16_t d, uint16_t s) {
            // With GreyOnly, a coloured pixel replaces the destination outright; only grey ones
            // are hued and blended.
            if (GreyOnly && !L::IsGrey(s)) {
                return s;
            }
            return ThreeQuartersOver<L>(Shade<L>(ramp, L::Red(s)), d);
        });
    });
}

template <typename L> uint16_t BlendThroughTable(const uint8_t* table, uint32_t d, uint32_t s) {
    // Destination picks the row of 32 and source the column: red 20 under red 8 reads entry 648,
    // which is 5 in the multiply table.
    return L::Pack(table[L::Red(d) * 32 + L::Red(s)], table[L::Green(d) * 32 + L::Green(s)],
                   table[L::Blue(d) * 32 + L::Blue(s)]);
}

void ScalarCopyKeyed(uint16_t* destination, const uint16_t* source, int32_t count) {
    // Runs backwards so that a run shifted a few pixels forward in the same buffer reads each
    // source pixel before overwriting it.
    for (int32_t i = count - 1; i >= 0; --i) {
        if (source[i] != 0) {
            destination[i] = source[i];
        }
    }
}

void ScalarTranslucent75(PixelLayout pixelLayout, uint16_t* destination, const uint16_t* source,
                         int32_t count) {
    ForLayout(pixelLayout, [&](auto layout) {
        using L = decltype(layout);
        PaintEach<false>(destination, source, count,
                         [](uint16_t d, uint16_t s) { return ThreeQuartersOver<L>(s, d); });
    });
}

void ScalarKeyedTranslucent75(PixelLayout pixelLayout, uint16_t* destination, const uint16_t* source,
                              int32_t count) {
    ForLayout(pixelLayout, [&](auto layout) {
        using L = decltype(layout);
        PaintEach<true>(destination, source, count,
                        [](uint16_t d, uint16_t s) { return ThreeQuartersOver<L>(s, d); });
    });
}

void ScalarTranslucent25(PixelLayout pixelLayout, uint16_t* destination, const uint16_t* source,
                         int32_t count) {
    ForLayout(pixelLayout, [&](auto layout) {
        using L = decltype(layout);
        PaintEach<false>(destination, source, count,
                         [](uint16_t d, uint16_t s) { return ThreeQuartersOver<L>(d, s); });
    });
}

void ScalarTranslucentAverage(PixelLayout pixelLayout, uint16_t* destination, const uint16_t* source,
                              int32_t count) {
    ForLayout(pixelLayout, [&](auto layout) {
        using L = decltype(layout);
        // Keyed, although the name does not say so: source 0 leaves the destination alone. Fields
        // 31 and 10 give (30 + 10) / 2 = 20, then 21 with the lowest bit set.
        PaintEach<true>(destination, source, count, [](uint32_t d, uint32_t s) {
            return static_cast<uint16_t>((((d & L::Half) + (s & L::Half)) >> 1) | 1);
        });
    });
}

void BlendThroughTableRun(PixelLayout pixelLayout, const uint8_t* table, uint16_t* destination,
                          const uint16_t* source, int32_t count) {
    ForLayout(pixelLayout, [&](auto layout) {
        using L = decltype(layout);
        PaintEach<false>(destination, source, count,
                         [table](uint16_t d, uint16_t s) { return BlendThroughTable<L>(table, d, s); });
    });
}

void ScalarBlend(PixelLayout pixelLayout, int mode, uint16_t* destination, const uint16_t* source,
                 int32_t count) {
    BlendThroughTableRun(pixelLayout, ShadeTableForMode(mode).data(), destination, source, count);
}

// The entries are positional and must stay in the order of the SpanVectorPainters members. The
// grey-only hue painters are not among them and call their templates directly.
constexpr SpanVectorPainters Scalar = {"scalar",
                                       ScalarCopyKeyed,
                                       ScalarTranslucent75,
                                       ScalarKeyedTranslucent75,
                                       ScalarTranslucent25,
                                       ScalarTranslucentAverage,
                                       ScalarBlend,
                                       PaintHueByRed<false, false>,
                                       PaintHueByRed<true, false>};

// The vector forms read whole vectors before writing them, which only matches the per-pixel order
// when the runs are the same pixels or apart.
bool VectorsMayPaint(const uint16_t* destination, const uint16_t* source, int32_t count) {
    // Compared as integers because ordering pointers into unrelated buffers is unspecified. 16
    // pixels are 32 bytes: a destination 2 bytes after the source is refused, one 32 bytes after
    // it is allowed.
    const auto to = reinterpret_cast<uintptr_t>(destination);
    const auto from = reinterpret_cast<uintptr_t>(source);
    const auto bytes = static_cast<uintptr_t>(std::max(count, 0)) * sizeof(uint16_t);
    return to == from || to + bytes <= from || from + bytes <= to;
}

// Runs shorter than a vector cost more in the vector loop's padding than they gain.
constexpr int32_t ShortestVectorRun = 8;

const SpanVectorPainters& PaintersFor(const uint16_t* destination, const uint16_t* source, int32_t count) {
    return count >= ShortestVectorRun && VectorsMayPaint(destination, source, count) ? ActiveSpanPainters()
                                                                                     : Scalar;
}

// The draw mode whose table this is, or -1 for a table of someone else's.
int ModeOfTable(const uint8_t* table) {
    for (int mode = 0; mode < 8; ++mode) {
        // Compares addresses, not contents, so a copy of a table answers -1. Eight modes suffice,
        // because modes 8 to 15 share table 1.
        if (ShadeTableForMode(mode).data() == table) {
            return mode;
        }
    }
    return -1;
}

// The default painter state as the span painters read it.
SpanState DefaultSpanState() {
    const PainterState& state = ThePainterState();
    // Looked up afresh for each call, so a changed PainterHue takes effect with the next run. The
    // values follow the member order of SpanState.
    return {HueRamp(state.PainterHue), state.PainterShadeTable, state.StipplePhase, state.PainterLayout};
}

template <SpanRoutine Routine>
void PaintOnDefaultState(uint16_t* destination, const uint16_t* source, int32_t count) {
    SpanState state = DefaultSpanState();
    Routine(state, destination, source, count);
    // The routine worked on a copy; the phase is the one member a painter changes, so it alone is
    // written back. Without this, successive stipple runs would start on the same pixel.
    ThePainterState().StipplePhase = state.stipplePhase;
}

} // namespace

void Blit_Copy(SpanState&, uint16_t* destination, const uint16_t* source, int32_t count) {
    std::copy_n(source, count, destination);
}

const SpanVectorPainters& ScalarSpanPainters() {
    return Scalar;
}

const SpanVectorPainters* Avx2SpanPainters() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? &Avx2SpanPaintersUnasked() : nullptr;
}

const SpanVectorPainters& ActiveSpanPainters() {
    // Chosen on the first call and kept from then on; initialisation of a local static is
    // thread-safe. SSE2 is the fallback, so there is a table to return even without AVX2.
    static const SpanVectorPainters& active =
        Avx2SpanPainters() != nullptr ? *Avx2SpanPainters() : Sse2SpanPainters();
    return active;
}

void Blit_CopyKeyed(SpanState&, uint16_t* destination, const uint16_t* source, int32_t count) {
    PaintersFor(destination, source, count).copyKeyed(destination, source, count);
}

void Blit_Stipple(SpanState& state, uint16_t* destination, const uint16_t* source, int32_t count) {
    state.stipplePhase = ~state.stipplePhase;
    // The phase flips before use: from 0 it becomes all ones and the run paints pixels 1, 3, 5;
    // the next run paints 0, 2, 4. A one-pixel run on the odd phase paints nothing but still flips
    // it.
    for (int32_t i = state.stipplePhase != 0 ? 1 : 0; i < count; i += 2) {
        if (source[i] != 0) {
            destination[i] = source[i];
        }
    }
}

void Blit_Hue(SpanState& state, uint16_t* destination, const uint16_t* source, int32_t count) {
    const uint16_t* ramp = state.hueRamp;
    ForLayout(state.layout, [&](auto layout) {
        using L = decltype(layout);
        // Reads the shade from green where Blit_HueAll uses red; the two agree on grey pixels.
        // Source 0 is painted too.
        PaintEach<false>(destination, source, count,
                         [ramp](uint16_t, uint16_t s) { return Shade<L>(ramp, L::Green(s)); });
    });
}

void Blit_HueAll(SpanState& state, uint16_t* destination, const uint16_t* source, int32_t count) {
    PaintersFor(destination, source, count).hueByRed(state.layout, state.hueRamp, destination, source, count);
}

void Blit_HueKeyed(SpanState& state, uint16_t* destination, const uint16_t* source, int32_t count) {
    PaintersFor(destination, source, count)
        .keyedHueByRed(state.layout, state.hueRamp, destination, source, count);
}

void Blit_HueGrey(SpanState& state, uint16_t* destination, const uint16_t* source, int32_t count) {
    PaintHueByRed<false, true>(state.layout, state.hueRamp, destination, source, count);
}

void Blit_HueGreyKeyed(SpanState& state, uint16_t* destination, const uint16_t* source, int32_t count) {
    PaintHueByRed<true, true>(state.layout, state.hueRamp, destination, source, count);
}

void Blit_HueGreyKeyed565(const SpanState& state, uint16_t* destination, const uint16_t* source,
                          int32_t count, int32_t hue) {
    // Uses the ramp of hue instead of the state's own. The layout still comes from the state, so
    // 555 pixels work as well.
    PaintHueByRed<true, true>(state.layout, HueRamp(hue), destination, source, count);
}

void Blit_Translucent75(SpanState& state, uint16_t* destination, const uint16_t* source, int32_t count) {
    PaintersFor(destination, source, count).translucent75(state.layout, destination, source, count);
}

void Blit_Translucent25(SpanState& state, uint16_t* destination, const uint16_t* source, int32_t count) {
    PaintersFor(destination, source, count).translucent25(state.layout, destination, source, count);
}

void Blit_KeyedTranslucent75(SpanState& state, uint16_t* destination, const uint16_t* source, int32_t count) {
    PaintersFor(destination, source, count).keyedTranslucent75(state.layout, destination, source, count);
}

void Blit_TranslucentAverage(SpanState& state, uint16_t* destination, const uint16_t* source, int32_t count) {
    PaintersFor(destination, source, count).translucentAverage(state.layout, destination, source, count);
}

void Blit_HueTranslucent75(SpanState& state, uint16_t* destination, const uint16_t* source, int32_t count) {
    PaintHueTranslucent<false, false>(state, destination, source, count);
}

void Blit_HueGreyTranslucent75(SpanState& state, uint16_t* destination, const uint16_t* source,
                               int32_t count) {
    PaintHueTranslucent<false, true>(state, destination, source, count);
}

void Blit_HueKeyedTranslucent75(SpanState& state, uint16_t* destination, const uint16_t* source,
                                int32_t count) {
    PaintHueTranslucent<true, false>(state, destination, source, count);
}

void Blit_HueGreyKeyedTranslucent75(SpanState& state, uint16_t* destination, const uint16_t* source,
                                    int32_t count) {
    PaintHueTranslucent<true, true>(state, destination, source, count);
}

void Blit_Blend(SpanState& state, uint16_t* destination, const uint16_t* source, int32_t count) {
    // The vector routines take a mode rather than a table, so the table must be traced back to its
    // mode first; one that matches none is blended pixel by pixel.
    const int mode = ModeOfTable(state.shadeTable);
    if (mode < 0) {
        BlendThroughTableRun(state.layout, state.shadeTable, destination, source, count);
        return;
    }
    PaintersFor(destination, source, count).blend(state.layout, mode, destination, source, count);
}

void Blit_HueBlend(SpanState& state, uint16_t* destination, const uint16_t* source, int32_t count) {
    const uint8_t* table = state.shadeTable;
    const uint16_t* ramp = state.hueRamp;
    ForLayout(state.layout, [&](auto layout) {
        using L = decltype(layout);
        PaintEach<false>(destination, source, count, [table, ramp](uint16_t d, uint16_t s) {
            // The ramp shade takes the place of the source pixel: green selects it, then its own
            // red, green and blue index the table against the destination.
            return BlendThroughTable<L>(table, d, Shade<L>(ramp, L::Green(s)));
        });
    });
}

void Blit_Darken(SpanState& state, uint16_t* destination, const uint16_t* source, int32_t count) {
    const auto colour = static_cast<uint32_t>(CensoredBloodColor());
    // The preference is 555 whatever is being painted; its five-bit fields are packed in the
    // destination's layout below.
    const int colourRed = Layout555::Red(colour);
    const int colourGreen = Layout555::Green(colour);
    const int colourBlue = Layout555::Blue(colour);
    ForLayout(state.layout, [&](auto layout) {
        using L = decltype(layout);
        PaintEach<false>(destination, source, count, [=](uint16_t, uint16_t s) {
            const int red = L::Red(s);
            // Only pixels whose red exceeds green and blue together are recoloured; the rest, 0
            // included, are copied.
            if (red <= L::Green(s) + L::Blue(s)) {
                return s;
            }
            // Red 31 gives 32/32, the full colour. With colour 0x03E0 (green 31), red 15 gives
            // scale 16 and green 31 * 16 / 32 = 15.
            const int scale = red + 1;
            return L::Pack(colourRed * scale / 32, colourGreen * scale / 32, colourBlue * scale / 32);
        });
    });
}

void Blit_Copy(uint16_t* destination, const uint16_t* source, int32_t count) {
    // The SpanRoutine template parameter selects the overload that takes a SpanState, so this does
    // not call itself.
    PaintOnDefaultState<Blit_Copy>(destination, source, count);
}

void Blit_CopyKeyed(uint16_t* destination, const uint16_t* source, int32_t count) {
    PaintOnDefaultState<Blit_CopyKeyed>(destination, source, count);
}

void Blit_Stipple(uint16_t* destination, const uint16_t* source, int32_t count) {
    // Successive calls alternate pixels, since the flipped phase is kept in the default state
    // between them; PainterState::Reset starts the alternation over.
    PaintOnDefaultState<Blit_Stipple>(destination, source, count);
}

void Blit_Hue(uint16_t* destination, const uint16_t* source, int32_t count) {
    PaintOnDefaultState<Blit_Hue>(destination, source, count);
}

void Blit_HueAll(uint16_t* destination, const uint16_t* source, int32_t count) {
    PaintOnDefaultState<Blit_HueAll>(destination, source, count);
}

void Blit_HueKeyed(uint16_t* destination, const uint16_t* source, int32_t count) {
    PaintOnDefaultState<Blit_HueKeyed>(destination, source, count);
}

void Blit_HueGrey(uint16_t* destination, const uint16_t* source, int32_t count) {
    PaintOnDefaultState<Blit_HueGrey>(destination, source, count);
}

void Blit_HueGreyKeyed(uint16_t* destination, const uint16_t* source, int32_t count) {
    PaintOnDefaultState<Blit_HueGreyKeyed>(destination, source, count);
}

void Blit_Translucent75(uint16_t* destination, const uint16_t* source, int32_t count) {
    PaintOnDefaultState<Blit_Translucent75>(destination, source, count);
}

void Blit_Translucent25(uint16_t* destination, const uint16_t* source, int32_t count) {
    PaintOnDefaultState<Blit_Translucent25>(destination, source, count);
}

void Blit_KeyedTranslucent75(uint16_t* destination, const uint16_t* source, int32_t count) {
    PaintOnDefaultState<Blit_KeyedTranslucent75>(destination, source, count);
}

void Blit_TranslucentAverage(uint16_t* destination, const uint16_t* source, int32_t count) {
    PaintOnDefaultState<Blit_TranslucentAverage>(destination, source, count);
}

void Blit_HueTranslucent75(uint16_t* destination, const uint16_t* source, int32_t count) {
    PaintOnDefaultState<Blit_HueTranslucent75>(destination, source, count);
}

void Blit_HueGreyTranslucent75(uint16_t* destination, const uint16_t* source, int32_t count) {
    PaintOnDefaultState<Blit_HueGreyTranslucent75>(destination, source, count);
}

void Blit_HueKeyedTranslucent75(uint16_t* destination, const uint16_t* source, int32_t count) {
    PaintOnDefaultState<Blit_HueKeyedTranslucent75>(destination, source, count);
}

void Blit_HueGreyKeyedTranslucent75(uint16_t* destination, const uint16_t* source, int32_t count) {
    PaintOnDefaultState<Blit_HueGreyKeyedTranslucent75>(destination, source, count);
}

void Blit_Blend(uint16_t* destination, const uint16_t* source, int32_t count) {
    // Blends with the table last chosen by SelectShadeTable, or with the all-zero table of mode 0
    // before a choice or after a Reset.
    PaintOnDefaultState<Blit_Blend>(destination, source, count);
}

void Blit_HueBlend(uint16_t* destination, const uint16_t* source, int32_t count) {
    PaintOnDefaultState<Blit_HueBlend>(destination, source, count);
}

void Blit_Darken(uint16_t* destination, const uint16_t* source, int32_t count) {
    PaintOnDefaultState<Blit_Darken>(destination, source, count);
}

void Blit_HueGreyKeyed565(uint16_t* destination, const uint16_t* source, int32_t count, int32_t hue) {
    // Calls the painter directly because it takes a hue as well; it leaves the phase alone, so
    // nothing is written back.
    Blit_HueGreyKeyed565(DefaultSpanState(), destination, source, count, hue);
}
