#include "ui/shell_hooks.h"

UiShellHooks& TheUiShellHooks() {
    static UiShellHooks hooks;
    return hooks;
}

void RecordLastSkillUsed(int32_t skill) {
    if (auto hook = TheUiShellHooks().recordLastSkillUsed) {
        hook(skill);
    }
}
