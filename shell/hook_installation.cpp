#include "shell/hook_installation.h"

#include "audio/audio_hooks_install.h"
#include "mahjong/mahjong_hooks_install.h"
#include "shell/shell_hooks_install.h"
#include "ui/ui_hooks_install.h"
#include "view/view_hooks_install.h"
#include "windows/windows_hooks_install.h"

void InstallHooks() {
    InstallAudioHooks();
    InstallMahjongHooks();
    InstallShellHooks();
    InstallUiHooks();
    InstallViewHooks();
    InstallWindowsHooks();
}
