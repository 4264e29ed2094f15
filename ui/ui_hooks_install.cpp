#include "ui/ui_hooks_install.h"

#include "ui/gump_updates.h"
#include "world/ui_hooks.h"

void InstallUiHooks() {
    TheWorldUiHooks().updateOverheadGumps = UpdateOverheadGumps;
    InstallUiStubs();
}
