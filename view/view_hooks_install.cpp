#include "view/view_hooks_install.h"

void InstallViewHooks() {
    InstallViewStubs();
}
