#pragma once

class Gump;

// What the floors below the login screens ask of them: the way back to the main menu and the yes/no
// question box, which both belong there. The login screens fill these at start-up; an empty hook
// does nothing.
struct MainMenuRequests {
    // Leaves the world for the main menu (the message box that waits for a logout).
    void (*logOutToMainMenu)() = nullptr;
    // At the end of a movie chain: shows the main menu, or gives its password entry the keyboard
    // focus when it is already up.
    void (*showMainMenu)() = nullptr;
    // Opens the question at the front of the window list; yes calls onYes with the question window.
    void (*openYesNo)(const char* question, void (*onYes)(Gump* question)) = nullptr;
};
MainMenuRequests& TheMainMenuRequests();
