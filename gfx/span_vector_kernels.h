#pragma once

// The vector loops of the span painters, written once on GCC vector types and compiled by one file
// per instruction set with that set's flags. Everything here has internal linkage, so no function
// built for a wider set can stand in for the same function of a narrower one.

#include "gfx/pixel_layout.h"
#include "gfx/span_vector_painters.h"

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

// Whole vectors first. A run of at least one vector ends with the vector of its last pixels,
// worked out from the pixels as they were before any store, so the lanes it shares with the last
// whole vector get the same values; a shorter run goes through a padded vector. Every pixel goes
// through the one rule, which works lane by lane.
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
    if (count > 0) {
        uint16_t restDestination[Lanes] = {};
        uint16_t restSource[Lanes] = {};
        const auto bytes = static_cast<unsigned long>(count) * sizeof(uint16_t);
        __builtin_memcpy(restDestination, destination, bytes);
        __builtin_memcpy(restSource, source, bytes);
        Store(restDestination, rule(Load<V>(restDestination), Load<V>(restSource)));
        __builtin_memcpy(destination, restDestination, bytes);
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
    PaintVectors<V>(destination, source, count, [](V d, V s) { return Select(s != 0, s, d); });
}

template <typename V>
void Translucent75Vectors(PixelLayout layout, uint16_t* destination, const uint16_t* source, int32_t count) {
    ForFields<V>(layout, [&](auto fields) {
        using F = decltype(fields);
        PaintVectors<V>(destination, source, count, [](V d, V s) { return ThreeQuartersOver<F>(s, d); });
    });
}

template <typename V>
void KeyedTranslucent75Vectors(PixelLayout layout, uint16_t* destination, const uint16_t* source,
                               int32_t count) {
    ForFields<V>(layout, [&](auto fields) {
        using F = decltype(fields);
        PaintVectors<V>(destination, source, count,
                        [](V d, V s) { return Select(s != 0, ThreeQuartersOver<F>(s, d), d); });
    });
}

template <typename V>
void Translucent25Vectors(PixelLayout layout, uint16_t* destination, const uint16_t* source, int32_t count) {
    ForFields<V>(layout, [&](auto fields) {
        using F = decltype(fields);
        PaintVectors<V>(destination, source, count, [](V d, V s) { return ThreeQuartersOver<F>(d, s); });
    });
}

template <typename V>
void TranslucentAverageVectors(PixelLayout layout, uint16_t* destination, const uint16_t* source,
                               int32_t count) {
    ForFields<V>(layout, [&](auto fields) {
        using F = decltype(fields);
        PaintVectors<V>(destination, source, count,
                        [](V d, V s) { return Select(s != 0, Average<F>(d, s), d); });
    });
}

template <typename V, int Mode>
void BlendMode(PixelLayout layout, uint16_t* destination, const uint16_t* source, int32_t count) {
    ForFields<V>(layout, [&](auto fields) {
        using F = decltype(fields);
        PaintVectors<V>(destination, source, count, [](V d, V s) { return BlendPixels<F, Mode>(d, s); });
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

template <typename V> constexpr SpanVectorPainters VectorPainters(const char* name) {
    return {name,
            CopyKeyedVectors<V>,
            Translucent75Vectors<V>,
            KeyedTranslucent75Vectors<V>,
            Translucent25Vectors<V>,
            TranslucentAverageVectors<V>,
            BlendVectors<V>};
}

} // namespace
