#include "ui/ui_hooks_install.h"

#include "display/ui_hooks.h"
#include "settings/option_hooks.h"
#include "ui/gump_manager.h"

void InstallUiHooks() {
    InstallUiStubs();
    TheOptionHooks().createGumpDrawingContext = CreateGumpDrawingContext;
    TheDisplayUiHooks().createGumpDrawingContext = CreateGumpDrawingContext;
}
