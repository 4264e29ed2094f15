#include "house/house_hooks_install.h"

void InstallHouseHooks() {
    InstallHouseStubs();
}
