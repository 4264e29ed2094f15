#include "login/login_hooks_install.h"

#include "login/connect_flow.h"
#include "login/login_flow.h"
#include "login/login_services.h"
#include "net/login_hooks.h"
#include "ui/shell_hooks.h"

void InstallLoginHooks() {
    NetLoginHooks& net = TheNetLoginHooks();
    net.connectToGameServer = LoginFlow::ConnectToGameServer;
    net.showConnectionLostBox = OpenConnectionLostBox;
    TheUiShellHooks().logOutToMainMenu = LogOutToMainMenu;
}
