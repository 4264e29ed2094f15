#include "world/container_reach_hooks.h"

#include "core/hook_tables.h"

ContainerReachHooks& TheContainerReachHooks() {
    return HookTable<ContainerReachHooks>();
}

void CloseBankBoxWindow() {
    if (auto hook = TheContainerReachHooks().closeBankBoxWindow) {
        hook();
    }
}

void CloseUnreachableContainerWindows() {
    if (auto hook = TheContainerReachHooks().closeUnreachableContainerWindows) {
        hook();
    }
}
