#pragma once

#include <cstdint>

// What is known of the item being lifted while the server has not answered (the world model's
// LiftedItemState, beside its ItemLiftPending), so that a refused lift can put it back.
struct LiftedItemRecord {
    int16_t x = 0;
    int16_t y = 0;
    int16_t z = 0;
    uint32_t serial = 0;
    uint16_t graphic = 0;
    uint16_t displayedGraphic = 0;
    int8_t graphicIncrement = 0;
    uint16_t hue = 0;
    uint16_t drawHue = 0;
    // The amount asked for, else the whole stack.
    uint16_t amount = 0;
    uint8_t statusFlags = 0;
    uint32_t tileFlags = 0;
    // Where it was, 0 when nowhere: the mobile that wore it and on which layer, or the container
    // that held it.
    uint32_t holderSerial = 0;
    uint8_t layer = 0;
    uint32_t containerSerial = 0;
};
