#include "login/login_hooks_install.h"

#include "login/connect_flow.h"
#include "login/login_flow.h"
#include "login/login_screens.h"
#include "login/login_services.h"
#include "net/login_hooks.h"
#include "ui/shell_hooks.h"
#include "windows/question_hooks.h"

#include <string>

namespace {

void OpenYesNoGump(const char* question, void (*onYes)(Gump* question)) {
    const std::string text = question != nullptr ? question : "";
    const std::u16string wide(text.begin(), text.end());
    (new YesNoGump(wide.c_str(), onYes))->Link(nullptr);
}

} // namespace

void InstallLoginHooks() {
    NetLoginHooks& net = TheNetLoginHooks();
    net.connectToGameServer = LoginFlow::ConnectToGameServer;
    net.showConnectionLostBox = OpenConnectionLostBox;
    TheUiShellHooks().logOutToMainMenu = LogOutToMainMenu;
    TheQuestionHooks().openYesNo = OpenYesNoGump;
}
