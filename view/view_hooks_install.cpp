#include "view/view_hooks_install.h"

#include "net/view_hooks.h"
#include "view/game_screen_services.h"

void InstallViewHooks() {
    InstallViewStubs();
    TheNetViewHooks().drawGameScreen = DrawGameScreen;
}
