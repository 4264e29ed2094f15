#include "world/trade_window_hooks.h"

#include "core/hook_tables.h"

TradeWindowHooks& TheTradeWindowHooks() {
    return HookTable<TradeWindowHooks>();
}

uint32_t TradeWindowContainerSerial(const Gump* tradeWindow) {
    auto hook = TheTradeWindowHooks().tradeWindowContainerSerial;
    return hook != nullptr ? hook(tradeWindow) : 0;
}
