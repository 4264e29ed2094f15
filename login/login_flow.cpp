/*
 * Opens and closes the boxes and screens of the login flow through the handles in TheLoginWindows,
 * which the other login code shares.
 */
#include "login/login_flow.h"

#include "login/character_creation.h"
#include "login/login_windows.h"
#include "net/connection_registry.h"
#include "ui/gump.h"
#include "ui/gump_manager.h"
#include "windows/containers/drag_gump.h"

namespace {

// A box of the flow has its button, so it takes the large shape, whose text area holds every message
// of the flow.
template <class Text> void ShowBox(Text text, bool logOutOnClose) {
    // The old box goes first, because the assignment below overwrites the one handle that leads to
    // it.
    CloseLoginWindow(TheLoginWindows().messageBox);
    TheLoginWindows().messageBox = OpenWaitingGump(text, nullptr, true, logOutOnClose ? 1 : 0);
}

} // namespace

void OpenConnectionLostBox() {
    ConnectionRegistry& registry = TheConnectionRegistry();
    if (registry.connectionLostBox) {
        return;
    }
    DeleteDragGump();
    Gump* box = OpenWaitingGump("Connection lost");
    // Two handles hold the same box: the registry's stops a second one from opening, and the login
    // one lets the next ShowLoginBox or CloseLoginWaitingBoxes close it.
    registry.connectionLostBox = box;
    TheLoginWindows().messageBox = box;
}

void CloseLoginWaitingBoxes() {
    CloseLoginWindow(TheLoginWindows().messageBox);
    CloseLoginWindow(TheLoginWindows().otherWaitingBox);
}

void CloseLoginScreens() {
    CloseLoginWindow(TheLoginWindows().characterScreen);
    CloseLoginWindow(TheLoginWindows().serverList);
    CloseLoginWindow(TheLoginWindows().mainMenu);
    CloseCreationPages();
}

void ShowLoginBox(const char16_t* text, bool logOutOnClose) {
    ShowBox(text, logOutOnClose);
}

void ShowLoginBox(const char* text, bool logOutOnClose) {
    ShowBox(text, logOutOnClose);
}
