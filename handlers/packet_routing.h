#pragma once

#include "net/connection_pump.h"

#include <cstdint>

// The dispatcher's routing: which handler takes each server packet id.
inline constexpr uint8_t LowestRoutedPacketId = 0x11;
inline constexpr uint8_t HighestRoutedPacketId = 0xDC;

// The handler of an id, or null for an id that is ignored.
PacketHandler RoutedHandlerFor(uint8_t id);
