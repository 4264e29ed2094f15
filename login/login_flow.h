#pragma once

#include "core/live_objects.h"
#include "login/login_screens.h"

class Gump;

// State of the login flow that the connection layer reads and writes; whether the flow runs is
// NetworkState::LoginFlowActive.
extern bool GameServerJoined;
// The waiting box the login screens show and replace.
extern Weak<Gump> LoginMessageGump;
// The flow's second waiting box (the one that waits beside the screens, like the attach failure).
extern Weak<Gump> LoginOtherWaitingGump;
// The screens of the flow while they exist.
extern Weak<LoginGump> CharacterScreen;
extern Weak<ServerListGump> ServerListScreen;
extern Weak<MainMenuGump> MainMenuScreen;

// Cancels a drag and opens the "Connection lost" box unless it is open; the box becomes the login
// screens' message box.
void OpenConnectionLostBox();
// Closes the window a handle names, when it is still open, and forgets it.
template <class Window> void CloseLoginWindow(Weak<Window>& window) {
    if (Window* open = window.Get()) {
        open->Close();
    }
    window.Reset();
}
// Closes both waiting boxes of the flow.
void CloseLoginWaitingBoxes();
// Closes the screens of the flow: the character selection, the server list and the main menu.
void CloseLoginScreens();
// Shows a box of the flow in place of its current one, which it closes; the box becomes the current.
// logOutOnClose: its button logs out to the main menu.
void ShowLoginBox(const char16_t* text, bool logOutOnClose);
void ShowLoginBox(const char* text, bool logOutOnClose);
