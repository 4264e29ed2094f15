#pragma once

#include <cstdint>

// The dispatcher's routing: which handler takes each server packet id.
using PacketHandler = void (*)(const uint8_t* packet);

inline constexpr uint8_t LowestRoutedPacketId = 0x11;
inline constexpr uint8_t HighestRoutedPacketId = 0xDC;

// The handler of an id, or null for an id that is ignored.
PacketHandler RoutedHandlerFor(uint8_t id);
