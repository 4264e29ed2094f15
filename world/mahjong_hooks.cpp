#include "world/mahjong_hooks.h"

#include "core/hook_tables.h"

WorldMahjongHooks& TheWorldMahjongHooks() {
    return HookTable<WorldMahjongHooks>();
}

void CloseMahjongTableOf(uint32_t serial) {
    if (auto hook = TheWorldMahjongHooks().closeMahjongTableOf) {
        hook(serial);
    }
}
