#include "world/world_hooks_install.h"

void InstallWorldHooks() {
    InstallWorldStubs();
}
