#include "login/login_hooks_install.h"

#include "audio/audio_services.h"
#include "audio/music.h"
#include "login/connect_flow.h"
#include "login/login_flow.h"
#include "login/login_screens.h"
#include "login/login_services.h"
#include "login/login_windows.h"
#include "login/server_connect.h"
#include "net/connection_pump.h"
#include "ui/gump_manager.h"
#include "ui/input_control.h"
#include "ui/main_menu_requests.h"
#include "ui/yes_no_gump.h"
#include "world/game_session.h"

namespace {

// The game windows' questions are 8-bit: their no button only closes the question.
void OpenYesNoGump(const char* question, void (*onYes)(Gump* question)) {
    (new YesNoGump(question, onYes, nullptr))->Link(nullptr);
}

// The end of the movies: the main menu, or the focus in its password entry when it is up already.
// The movies switched the music off and back on, which starts nothing; the login screens' song
// starts again here, as it does at start-up.
void ShowMainMenuAfterMovies() {
    if (IsMusicEnabled() && !IsSongPlaying()) {
        StopMusic();
        PlayMusic(0, 1, 0);
    }
    if (TheLoginWindows().mainMenu.Get() == nullptr) {
        OpenMainMenu();
        return;
    }
    if (AcctLoginGump* panel = TheLoginWindows().accountLogin.Get();
        panel != nullptr && panel->PasswordField() != nullptr) {
        SetKeyboardFocus(panel->PasswordField());
    }
}

} // namespace

void InstallLoginHooks() {
    ConnectionPump& pump = TheConnectionPump();
    pump.connectToGameServer = LoginFlow::ConnectToGameServer;
    pump.showConnectionLostBox = OpenConnectionLostBox;
    pump.pollServerConnect = PollServerConnect;
    MainMenuRequests& mainMenu = TheMainMenuRequests();
    mainMenu.logOutToMainMenu = LogOutToMainMenu;
    mainMenu.showMainMenu = ShowMainMenuAfterMovies;
    mainMenu.openYesNo = OpenYesNoGump;
    SessionEnded().Subscribe(ForgetLoginOfTheSession);
}
