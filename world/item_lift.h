#pragma once

#include <cstdint>

// What is known of the item being lifted while the server has not answered (the world model's
// LiftedItemState, beside its ItemLiftPending).
struct LiftedItemRecord {
    uint32_t serial = 0;
    uint16_t graphic = 0;
    int8_t graphicIncrement = 0;
    uint16_t hue = 0;
    uint16_t amount = 0;
    uint8_t statusFlags = 0;
    // Where it was: the container or mobile holding it, 0 when cleared.
    uint32_t holderSerial = 0;
    uint32_t containerSerial = 0;
};
