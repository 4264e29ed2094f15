#pragma once

#include <cstddef>
#include <cstdint>

// One component of a multi as the multi data file holds it (12 bytes); the first record is the
// multi's own centre piece. Flags 1 marks a component that is shown as a static.
struct MultiComponentRecord {
    uint16_t graphic = 0;
    int16_t x = 0;
    int16_t y = 0;
    int16_t z = 0;
    uint32_t flags = 0;
};
inline constexpr size_t MultiComponentRecordSize = 12;

// One component of a house design (10 bytes in the design cache).
struct HouseDesignComponent {
    uint16_t graphic = 0;
    uint16_t hue = 0;
    int16_t x = 0;
    int16_t y = 0;
    int16_t z = 0;
};
