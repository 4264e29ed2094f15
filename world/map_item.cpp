/*
 * Keeps the pin list of a map item: each edit command is checked against the list and the size
 * limit, applied or dropped, and answered with the resulting count.
 */
#include "world/map_item.h"

#include "world/world_model.h"

MapItem::MapItem(uint32_t serial, uint16_t graphic, int8_t increment, bool keepListed)
    : DynamicObject(serial, graphic, increment) {
    if (!keepListed) {
        TheWorldModel().serverObjects.Remove(*this);
    }
}

int32_t MapItem::EditPins(int32_t command, int32_t index, uint16_t pinX, uint16_t pinY) {
    // The sign is tested before the cast, because a negative index cast to size_t would turn into
    // a huge value.
    const bool indexInList = index >= 0 && static_cast<size_t>(index) < pins.size();
    switch (command) {
    case AppendPin:
        if (pins.size() < MaxPins) {
            pins.push_back({pinX, pinY});
        }
        break;
    case InsertPin:
        // Inserting at the end is appending.
        if (pins.size() < MaxPins && index >= 0 && static_cast<size_t>(index) <= pins.size()) {
            pins.insert(pins.begin() + index, MapPin{pinX, pinY});
        }
        break;
    case ChangePin:
        if (indexInList) {
            pins[static_cast<size_t>(index)] = {pinX, pinY};
        }
        break;
    case RemovePin:
        if (indexInList) {
            pins.erase(pins.begin() + index);
        }
        break;
    case RemoveAllPins:
        pins.clear();
        break;
    default:
        break;
    }
    // A refused edit is answered with the unchanged count: an append to 256 pins returns 256.
    return static_cast<int32_t>(pins.size());
}
