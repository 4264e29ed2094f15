#pragma once

#include <cstdint>

class Gump;

// What the world asks of a secure-trade window. The game windows fill it at start-up; an empty hook
// answers 0.
struct TradeWindowHooks {
    // The serial of the container a secure-trade window trades from.
    uint32_t (*tradeWindowContainerSerial)(const Gump* tradeWindow) = nullptr; // empty: 0
};
TradeWindowHooks& TheTradeWindowHooks();
