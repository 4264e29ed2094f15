#include "ui/ui_hooks_install.h"

void InstallUiHooks() {
    InstallUiStubs();
}
