#include "login/login_hooks_install.h"

#include "login/login_flow.h"
#include "net/login_hooks.h"

void InstallLoginHooks() {
    InstallLoginStubs();
    TheNetLoginHooks().showConnectionLostBox = OpenConnectionLostBox;
}
