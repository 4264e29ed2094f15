// Services of the mahjong table whose own code is not written yet.
#include "mahjong/mahjong_hooks_install.h"
#include "world/mahjong_hooks.h"

namespace {

void CloseTableOf(uint32_t) {}

} // namespace

void InstallMahjongStubs() {
    TheWorldMahjongHooks().closeMahjongTableOf = CloseTableOf;
}
