#include "shell/shell_hooks_install.h"

#include "shell/game_globals.h"
#include "shell/mouse_input.h"
#include "world/shell_hooks.h"

void InstallShellHooks() {
    WorldShellHooks& world = TheWorldShellHooks();
    world.beginTargetedCommand = BeginTargetedCommand;
    world.setMouseCapture = SetMouseCapture;
}
