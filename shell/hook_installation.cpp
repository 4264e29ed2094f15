#include "shell/hook_installation.h"

#include "chat/chat_hooks_install.h"
#include "view/view_hooks_install.h"
#include "windows/windows_hooks_install.h"

void InstallHooks() {
    InstallChatHooks();
    InstallViewHooks();
    InstallWindowsHooks();
}
