#pragma once

#include "core/live_objects.h"
#include "login/login_screens.h"

#include <cstddef>
#include <cstdint>

class Gump;

// Whether the player asked to keep the account password ("RememberAcctPW").
bool RememberAccountPassword();
// Wipes the account password and the character passwords the server sent from memory.
void ForgetLoginSecrets();
// At the end of a game session: the flow is over, and the lists the servers sent go with it.
void ForgetLoginOfTheSession();
// Wipes only the character passwords, once a character is played: they serve the play question of
// the character screen alone, while the account password stays for the logins of further sessions
// until the logout.
void ForgetCharacterPasswords();
// Overwrites a secret so that the compiler cannot leave the old bytes behind.
void WipeSecret(char* text, size_t size);

// A fresh main menu in place of every login screen.
void OpenMainMenu();
// Hides the owner and shows a box that shows the owner again when its button is pressed; the box
// becomes the current one.
void ShowOwnedBox(const char* text, Gump* owner);

// Sends the account login on the main connection with the waiting box up.
void BeginAccountLogin();
// Connects to a login server again and logs in, so that the server list comes back.
void ReconnectAndLogin(Gump* screen);
// The play request for the character of a slot.
void PlayCharacter(const char* name, int32_t slot);
// The chosen row's character becomes the current one and is played.
void PlayRow(LoginGump& screen, int32_t row);

// The first page of character creation.
void OpenProfessionPage();

// Side buttons of the login screens.
void QuitFromLoginScreens(Gump*);
void PlayIntroMovie(Gump*);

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
