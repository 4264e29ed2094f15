#pragma once

#include <cstdint>

class DynamicObject;

// An item or mobile as the object and mobile packets describe it.
struct ObjectDescription {
    uint32_t serial = 0;
    // 0x4000 and above name a multi: graphic - 0x4000.
    uint16_t graphic = 0;
    int8_t graphicIncrement = 0;
    uint16_t amount = 0;
    int32_t x = 0;
    int32_t y = 0;
    int8_t z = 0;
    // Bits 0-2 the direction, bit 7 running.
    uint8_t direction = 0;
    uint16_t hue = 0;
    uint8_t flags = 0;
};

// An item inside a container, at a position of the container's window.
struct ContainerItemDescription {
    uint32_t serial = 0;
    uint16_t graphic = 0;
    int8_t graphicIncrement = 0;
    uint16_t amount = 0;
    int32_t x = 0;
    int32_t y = 0;
    uint32_t containerSerial = 0;
    uint16_t hue = 0;
};

// A coordinate seen from a centre near one edge of a map of that size: an object near the opposite
// edge lies across the seam, beyond the edge on the centre's side.
int32_t WrapAcrossSeam(int32_t value, int32_t centre, int32_t size);

// A new object chosen by its graphic (corpse, map, spellbook, container or plain item), or a mobile
// for a serial without the item bit; linked into the server object list and not yet placed.
DynamicObject* CreateObjectByGraphic(uint32_t serial, uint16_t graphic, int8_t increment);

// Creates or updates one object from its description. A moving mobile queues the step, to be played
// out by UpdateWorld. True when the object is in the world model afterwards (it is released at once
// when it lies outside the update range).
bool UpdateWorldObject(const ObjectDescription& description);

// Creates an item inside a container, replacing any object of the item's serial. False when the
// container is unknown or no container, and when the item would replace the container, the player
// or something the container lies in.
bool AddItemToContainer(const ContainerItemDescription& description);

// Multi components shown only near the player, and every top-level object outside the update range
// released; the first two steps of UpdateWorld.
void TrimObjectsToUpdateRange();
