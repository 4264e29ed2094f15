#include "ui/shell_hooks.h"

#include "core/hook_tables.h"

UiShellHooks& TheUiShellHooks() {
    return HookTable<UiShellHooks>();
}

void RecordLastSkillUsed(int32_t skill) {
    if (auto hook = TheUiShellHooks().recordLastSkillUsed) {
        hook(skill);
    }
}

void BeginTargeting(int32_t kind, void (*callback)(bool picked, uint32_t serial)) {
    if (auto hook = TheUiShellHooks().beginTargeting) {
        hook(kind, callback);
    }
}

void RequestLogOutToMainMenu() {
    if (auto hook = TheUiShellHooks().logOutToMainMenu) {
        hook();
    }
}

bool GiveObjectToTargetCallback(uint32_t serial) {
    auto hook = TheUiShellHooks().giveObjectToTargetCallback;
    return hook != nullptr && hook(serial);
}

void DropTargeting() {
    if (auto hook = TheUiShellHooks().dropTargeting) {
        hook();
    }
}
