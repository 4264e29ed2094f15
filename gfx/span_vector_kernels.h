#pragma once

// The vector loops of the span painters, written once on GCC vector types and compiled by one file
// per instruction set with that set's flags. Everything here has internal linkage, so no function
// built for a wider set can stand in for the same function of a narrower one.

#include "gfx/pixel_layout.h"
#include "gfx/span_vector_painters.h"

#include <cstddef>
#include <cstdint>

namespace {

template <typename V> V Load(const uint16_t* pixels) {
    V value;
    __builtin_memcpy(&value, pixels, sizeof value);
    return value;
}

template <typename V> void Store(uint16_t* pixels, V value) {
    __builtin_memcpy(pixels, &value, sizeof value);
}

// Lanes where the condition holds take a, the others b.
template <typename V, typename Mask> V Select(Mask condition, V a, V b) {
    const V mask = reinterpret_cast<V&>(condition);
    return (a & mask) | (b & ~mask);
}

// Pixel and byte vectors by their width in bytes (an alias template cannot take its width from
// a template argument).
template <size_t Width> struct VectorsOfWidth;
template <> struct VectorsOfWidth<8> {
    using Pixels = uint16_t __attribute__((vector_size(8)));
    using Bytes = char __attribute__((vector_size(8)));
};
template <> struct VectorsOfWidth<16> {
    using Pixels = uint16_t __attribute__((vector_size(16)));
    using Bytes = char __attribute__((vector_size(16)));
};
template <> struct VectorsOfWidth<32> {
    using Pixels = uint16_t __attribute__((vector_size(32)));
    using Bytes = char __attribute__((vector_size(32)));
};

// The pixel vector of half the width of V.
template <typename V> using HalfVector = typename VectorsOfWidth<sizeof(V) / 2>::Pixels;
// The bytes of V.
template <typename V> using BytesOf = typename VectorsOfWidth<sizeof(V)>::Bytes;

// Whole vectors first. A run of at least one vector ends with the vector of its last pixels,
// worked out from the pixels as they were before any store, so the lanes it shares with the last
// whole vector get the same values. A shorter run goes through vectors of half the width, down to
// four pixels; one of fewer goes through a four-pixel vector filled pixel by pixel. Nothing outside
// the run is read or written, and every pixel goes through the one rule, which works lane by lane.
template <typename V, typename Rule>
void PaintVectors(uint16_t* destination, const uint16_t* source, int32_t count, Rule rule) {
    constexpr int32_t Lanes = static_cast<int32_t>(sizeof(V) / sizeof(uint16_t));
    if (count >= Lanes) {
        const int32_t last = count - Lanes;
        const V tail = rule(Load<V>(destination + last), Load<V>(source + last));
        int32_t i = 0;
        for (; i + Lanes <= count; i += Lanes) {
            Store(destination + i, rule(Load<V>(destination + i), Load<V>(source + i)));
        }
        if (i < count) {
            Store(destination + last, tail);
        }
        return;
    }
    if constexpr (Lanes > 4) {
        PaintVectors<HalfVector<V>>(destination, source, count, rule);
    } else {
        if (count <= 0) {
            return;
        }
        V d{};
        V s{};
        for (int32_t i = 0; i < count; ++i) {
            d[i] = destination[i];
            s[i] = source[i];
        }
        const V painted = rule(d, s);
        for (int32_t i = 0; i < count; ++i) {
            destination[i] = painted[i];
        }
    }
}

struct Fields555 {
    static constexpr uint16_t Half = 0x7BDE;
    static constexpr uint16_t Quarter = 0x739C;
    static constexpr int RedShift = 10;
    static constexpr int GreenShift = 5;
};

struct Fields565 {
    static constexpr uint16_t Half = 0xF7DE;
    static constexpr uint16_t Quarter = 0xE79C;
    static constexpr int RedShift = 11;
    static constexpr int GreenShift = 6;
};

// 3/4 of a over 1/4 of b with the lowest bit set. The masked values have their low bits clear, so
// halving each term before adding gives the sum's halves exactly and nothing overflows 16 bits.
template <typename F, typename V> V ThreeQuartersOver(V a, V b) {
    return (((b & F::Quarter) >> 2) + ((a & F::Quarter) >> 2) + ((a & F::Half) >> 1)) | 1;
}

template <typename F, typename V> V Average(V a, V b) {
    return (((a & F::Half) >> 1) + ((b & F::Half) >> 1)) | 1;
}

template <typename V> V AtMost31(V value) {
    return Select(value > 31, V{} + 31, value);
}

// One 5-bit field through the blend of a mode.
template <int Mode, typename V> V BlendField(V d, V s) {
    const V product = (d * s) >> 5;
    if constexpr (Mode == 1) {
        return product;
    } else if constexpr (Mode == 2) {
        return AtMost31(d + s);
    } else if constexpr (Mode == 3) {
        return AtMost31(d + s + product);
    } else if constexpr (Mode == 4) {
        return AtMost31(((d + s) >> 1) + product);
    } else if constexpr (Mode == 5) {
        return AtMost31(((d + s) >> 2) + product);
    } else if constexpr (Mode == 6) {
        return Select(d > s, d - s, V{});
    } else if constexpr (Mode == 7) {
        return Select(s > d, s - d, V{});
    } else {
        return V{};
    }
}

template <typename F, int Mode, typename V> V BlendPixels(V d, V s) {
    const auto field = [](V pixel, int shift) { return (pixel >> shift) & 31; };
    return (BlendField<Mode>(field(d, F::RedShift), field(s, F::RedShift)) << F::RedShift) |
           (BlendField<Mode>(field(d, F::GreenShift), field(s, F::GreenShift)) << F::GreenShift) |
           BlendField<Mode>(field(d, 0), field(s, 0));
}

template <typename V, typename Body> void ForFields(PixelLayout layout, Body body) {
    if (layout == PixelLayout::Rgb565) {
        body(Fields565{});
    } else {
        body(Fields555{});
    }
}

template <typename V> void CopyKeyedVectors(uint16_t* destination, const uint16_t* source, int32_t count) {
    PaintVectors<V>(destination, source, count, [](auto d, auto s) { return Select(s != 0, s, d); });
}

template <typename V>
void Translucent75Vectors(PixelLayout layout, uint16_t* destination, const uint16_t* source, int32_t count) {
    ForFields<V>(layout, [&](auto fields) {
        using F = decltype(fields);
        PaintVectors<V>(destination, source, count,
                        [](auto d, auto s) { return ThreeQuartersOver<F>(s, d); });
    });
}

template <typename V>
void KeyedTranslucent75Vectors(PixelLayout layout, uint16_t* destination, const uint16_t* source,
                               int32_t count) {
    ForFields<V>(layout, [&](auto fields) {
        using F = decltype(fields);
        PaintVectors<V>(destination, source, count,
                        [](auto d, auto s) { return Select(s != 0, ThreeQuartersOver<F>(s, d), d); });
    });
}

template <typename V>
void Translucent25Vectors(PixelLayout layout, uint16_t* destination, const uint16_t* source, int32_t count) {
    ForFields<V>(layout, [&](auto fields) {
        using F = decltype(fields);
        PaintVectors<V>(destination, source, count,
                        [](auto d, auto s) { return ThreeQuartersOver<F>(d, s); });
    });
}

template <typename V>
void TranslucentAverageVectors(PixelLayout layout, uint16_t* destination, const uint16_t* source,
                               int32_t count) {
    ForFields<V>(layout, [&](auto fields) {
        using F = decltype(fields);
        PaintVectors<V>(destination, source, count,
                        [](auto d, auto s) { return Select(s != 0, Average<F>(d, s), d); });
    });
}

template <typename V, int Mode>
void BlendMode(PixelLayout layout, uint16_t* destination, const uint16_t* source, int32_t count) {
    ForFields<V>(layout, [&](auto fields) {
        using F = decltype(fields);
        PaintVectors<V>(destination, source, count,
                        [](auto d, auto s) { return BlendPixels<F, Mode>(d, s); });
    });
}

template <typename V>
void BlendVectors(PixelLayout layout, int mode, uint16_t* destination, const uint16_t* source,
                  int32_t count) {
    switch (mode & 15) {
    case 0:
        BlendMode<V, 0>(layout, destination, source, count);
        break;
    case 2:
        BlendMode<V, 2>(layout, destination, source, count);
        break;
    case 3:
        BlendMode<V, 3>(layout, destination, source, count);
        break;
    case 4:
        BlendMode<V, 4>(layout, destination, source, count);
        break;
    case 5:
        BlendMode<V, 5>(layout, destination, source, count);
        break;
    case 6:
        BlendMode<V, 6>(layout, destination, source, count);
        break;
    case 7:
        BlendMode<V, 7>(layout, destination, source, count);
        break;
    default:
        BlendMode<V, 1>(layout, destination, source, count);
        break;
    }
}

// The widest vector whose bytes this instruction set can shuffle by a vector of byte positions.
#if defined(__AVX2__)
constexpr size_t WidestByteShuffle = 32;
#elif defined(__SSSE3__)
constexpr size_t WidestByteShuffle = 16;
#else
constexpr size_t WidestByteShuffle = 0;
#endif

// A 32-colour ramp, and its 64 bytes as four 16-byte tables repeated across a vector of 16 and of
// 32 bytes. Made once per run: tables built in memory for every vector would cost a stalled load.
struct RampLookup {
    const uint16_t* colours;
    VectorsOfWidth<16>::Bytes narrow[4];
    VectorsOfWidth<32>::Bytes wide[4];

    explicit RampLookup(const uint16_t* ramp) : colours(ramp) {
        for (int part = 0; part < 4; ++part) {
            __builtin_memcpy(&narrow[part], ramp + 8 * part, sizeof narrow[part]);
            wide[part] =
                __builtin_shufflevector(narrow[part], narrow[part], 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12,
                                        13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
        }
    }
};

// Each lane's entry of the ramp; every index must lie in 0 .. 31. With byte shuffles each pixel's
// two bytes are looked up at 2 * index and 2 * index + 1 in the four tables; without them lane by
// lane.
template <typename V> V LookUpRamp(const RampLookup& ramp, V index) {
#if defined(__SSSE3__)
    if constexpr (sizeof(V) >= 16 && sizeof(V) <= WidestByteShuffle) {
        using Bytes = BytesOf<V>;
        const auto shuffle = [&ramp](int part, Bytes where) {
            if constexpr (sizeof(V) == 32) {
                return Bytes(__builtin_ia32_pshufb256(ramp.wide[part], where));
            } else {
                return Bytes(__builtin_ia32_pshufb128(ramp.narrow[part], where));
            }
        };
        const V wordIndex = static_cast<V>((index << 1) | (V{} + 0x100) | (index << 9));
        const Bytes where = reinterpret_cast<const Bytes&>(wordIndex);
        const auto upperHalf = (where & 16) != 0;
        const Bytes low = Select(upperHalf, shuffle(1, where), shuffle(0, where));
        const Bytes high = Select(upperHalf, shuffle(3, where), shuffle(2, where));
        const Bytes looked = Select((where & 32) != 0, high, low);
        return reinterpret_cast<const V&>(looked);
    }
#endif
    V looked{};
    for (size_t lane = 0; lane < sizeof(V) / sizeof(uint16_t); ++lane) {
        looked[lane] = ramp.colours[index[lane]];
    }
    return looked;
}

// Each pixel replaced by the ramp's colour at its red field, in the layout; the keyed form leaves
// the destination under a source 0.
template <typename V, bool Keyed>
void HueByRedVectors(PixelLayout layout, const uint16_t* ramp, uint16_t* destination, const uint16_t* source,
                     int32_t count) {
    const RampLookup lookup(ramp);
    ForFields<V>(layout, [&](auto fields) {
        using F = decltype(fields);
        PaintVectors<V>(destination, source, count, [&lookup](auto d, auto s) {
            using W = decltype(d);
            W colour = LookUpRamp(lookup, static_cast<W>((s >> F::RedShift) & 31));
            if constexpr (F::RedShift == 11) {
                colour = ((colour & 0x7FE0) << 1) | (colour & 0x001F);
            }
            if constexpr (Keyed) {
                return Select(s != 0, colour, d);
            } else {
                return colour;
            }
        });
    });
}

template <typename V> constexpr SpanVectorPainters VectorPainters(const char* name) {
    return {name,
            CopyKeyedVectors<V>,
            Translucent75Vectors<V>,
            KeyedTranslucent75Vectors<V>,
            Translucent25Vectors<V>,
            TranslucentAverageVectors<V>,
            BlendVectors<V>,
            HueByRedVectors<V, false>,
            HueByRedVectors<V, true>};
}

} // namespace
