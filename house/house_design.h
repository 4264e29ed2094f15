#pragma once

#include "world/multi_records.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// A house design as the server sends it: the house it belongs to, its revision, the position the
// house stood at, and its components relative to the house. The array holds at most as many
// components as the design was made for; entry 0 is the house's own piece.
class HouseDesign {
  public:
    HouseDesign(uint32_t houseSerial, uint32_t revision, size_t entryCount, int32_t x, int32_t y, int32_t z)
        : serial(houseSerial), revision(revision), x(x), y(y), z(z), capacity_(entryCount) {
        components.reserve(entryCount);
    }

    // False, and nothing stored, once the array is full.
    bool Append(const HouseDesignComponent& component) {
        if (components.size() >= capacity_) {
            return false;
        }
        components.push_back(component);
        return true;
    }
    size_t Capacity() const { return capacity_; }

    uint32_t serial;
    uint32_t revision;
    // Raised by each use up to 50, lowered by each save: eviction prefers designs not used lately.
    int32_t useCount = 1;
    int32_t x;
    int32_t y;
    int32_t z;
    std::vector<HouseDesignComponent> components;

  private:
    size_t capacity_;
};
