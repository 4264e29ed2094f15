/*
 * Gives access to the hook table for secure-trade windows.
 */
#include "world/trade_window_hooks.h"

#include "core/hook_tables.h"

TradeWindowHooks& TheTradeWindowHooks() {
    return HookTable<TradeWindowHooks>();
}
