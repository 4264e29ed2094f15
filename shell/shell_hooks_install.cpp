#include "shell/shell_hooks_install.h"

#include "shell/main_window.h"
#include "shell/mouse_input.h"
#include "world/input_hooks.h"

void InstallShellHooks() {
    WorldInputHooks& hooks = TheWorldInputHooks();
    hooks.isMouseNearViewCenter = IsMouseNearViewCenter;
    hooks.wasCtrlDownAtLastKey = [] { return LastKeyCtrl != 0; };
}
