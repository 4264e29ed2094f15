#include "world/mahjong_hooks.h"

WorldMahjongHooks& TheWorldMahjongHooks() {
    static WorldMahjongHooks hooks;
    return hooks;
}

void CloseMahjongTableOf(uint32_t serial) {
    if (auto hook = TheWorldMahjongHooks().closeMahjongTableOf) {
        hook(serial);
    }
}
