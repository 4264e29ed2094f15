#pragma once

#include "world/dynamic_object.h"

#include <cstdint>
#include <vector>

struct MapPin {
    uint16_t x = 0;
    uint16_t y = 0;
};

// An item whose graphic has tile flag 0x100000: a map with pins.
class MapItem : public DynamicObject {
  public:
    // The server adds pins; past this many, appends and inserts are refused.
    static constexpr size_t MaxPins = 256;

    enum PinCommand : int32_t {
        AppendPin = 1,
        InsertPin = 2,
        ChangePin = 3,
        RemovePin = 4,
        RemoveAllPins = 5
    };

    MapItem(uint32_t serial, uint16_t graphic, int8_t increment, bool keepListed);

    bool IsMapItem() const override { return true; }
    // Returns the pin count; an index outside the list or a full list changes nothing.
    int32_t EditPins(int32_t command, int32_t index, uint16_t pinX, uint16_t pinY);

    std::vector<MapPin> pins;
    Weak<Gump> mapWindow;
};
