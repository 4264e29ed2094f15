#include "shell/shell_hooks_install.h"

#include "display/shell_hooks.h"
#include "net/shell_hooks.h"
#include "shell/game_globals.h"
#include "shell/main_window.h"
#include "shell/mouse_input.h"
#include "shell/system_info_packet.h"

void InstallShellHooks() {
    DisplayShellHooks& display = TheDisplayShellHooks();
    display.isPlayerInWarMode = IsPlayerInWarMode;
    display.resetMouseInput = ResetMouseInput;
    display.getCursorDirection = GetCursorDirection;
    display.isMouseNearViewCenter = IsMouseNearViewCenter;
    display.mainWindowProc = MainWindowProc;
    display.sendFullScreenToggle = SendFullScreenToggle;
    TheNetShellHooks().fillSystemInfoPacket = FillSystemInfoPacket;
}
