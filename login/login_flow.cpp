#include "login/login_flow.h"

#include "login/character_creation.h"
#include "net/connection_registry.h"
#include "ui/gump.h"
#include "ui/gump_manager.h"
#include "windows/drag_gump.h"

bool GameServerJoined = false;
Weak<Gump> LoginMessageGump;
Weak<Gump> LoginOtherWaitingGump;
Weak<LoginGump> CharacterScreen;
Weak<ServerListGump> ServerListScreen;
Weak<MainMenuGump> MainMenuScreen;
Weak<AcctLoginGump> AcctLoginScreen;

namespace {

template <class Text> void ShowBox(Text text, bool logOutOnClose) {
    CloseLoginWindow(LoginMessageGump);
    LoginMessageGump = OpenWaitingGump(text, nullptr, false, logOutOnClose ? 1 : 0);
}

} // namespace

void OpenConnectionLostBox() {
    ConnectionRegistry& registry = TheConnectionRegistry();
    if (registry.connectionLostBox) {
        return;
    }
    DeleteDragGump();
    Gump* box = OpenWaitingGump("Connection lost");
    registry.connectionLostBox = box;
    LoginMessageGump = box;
}

void CloseLoginWaitingBoxes() {
    CloseLoginWindow(LoginMessageGump);
    CloseLoginWindow(LoginOtherWaitingGump);
}

void CloseLoginScreens() {
    CloseLoginWindow(CharacterScreen);
    CloseLoginWindow(ServerListScreen);
    CloseLoginWindow(MainMenuScreen);
    CloseCreationPages();
}

void ShowLoginBox(const char16_t* text, bool logOutOnClose) {
    ShowBox(text, logOutOnClose);
}

void ShowLoginBox(const char* text, bool logOutOnClose) {
    ShowBox(text, logOutOnClose);
}
