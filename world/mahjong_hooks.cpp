/*
 * Hands out the hook table through which a departing object closes its mahjong window.
 */
#include "world/mahjong_hooks.h"

#include "core/hook_tables.h"

WorldMahjongHooks& TheWorldMahjongHooks() {
    return HookTable<WorldMahjongHooks>();
}
