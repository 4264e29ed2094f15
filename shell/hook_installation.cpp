#include "shell/hook_installation.h"

#include "chat/chat_hooks_install.h"
#include "login/login_hooks_install.h"
#include "net/handlers/net_handlers_hooks_install.h"
#include "shell/shell_hooks_install.h"
#include "ui/ui_hooks_install.h"
#include "view/view_hooks_install.h"
#include "world/world_hooks_install.h"

void InstallHooks() {
    InstallChatHooks();
    InstallLoginHooks();
    InstallNetHandlersHooks();
    InstallShellHooks();
    InstallUiHooks();
    InstallViewHooks();
    InstallWorldHooks();
}
