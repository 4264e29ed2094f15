#pragma once

#include <cstdint>

// What the region-change packet describes: two names and ten small numbers.
struct RegionRecord {
    char name[40] = {};
    char secondName[40] = {};
    int32_t values[10] = {};

    void Clear() { *this = RegionRecord{}; }
};
