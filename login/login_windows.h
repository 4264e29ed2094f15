#pragma once

#include "core/live_objects.h"

class AcctLoginGump;
class CharCreationGump;
class Gump;
class LoginGump;
class MainMenuGump;
class ProfessionGump;
class ServerListGump;
class StartCityMapGump;

// The windows of the login flow while they exist, each a weak link that reads empty once its window
// is gone.
struct LoginWindows {
    // The waiting box the login screens show and replace.
    Weak<Gump> messageBox;
    // The flow's second waiting box (the one that waits beside the screens, like the attach failure).
    Weak<Gump> otherWaitingBox;
    // The screens of the flow.
    Weak<LoginGump> characterScreen;
    Weak<ServerListGump> serverList;
    Weak<MainMenuGump> mainMenu;
    Weak<AcctLoginGump> accountLogin;
    // The pages of character creation.
    Weak<ProfessionGump> professionPage;
    Weak<CharCreationGump> appearancePage;
    Weak<StartCityMapGump> startCityPage;
};

LoginWindows& TheLoginWindows();
