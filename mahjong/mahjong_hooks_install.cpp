/*
 * Passes the installation of the mahjong hooks on to InstallMahjongStubs.
 */
#include "mahjong/mahjong_hooks_install.h"

void InstallMahjongHooks() {
    InstallMahjongStubs();
}
