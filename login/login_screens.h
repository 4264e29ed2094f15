#pragma once

#include "ui/gump.h"

#include <cstdint>
#include <string>
#include <vector>

// The login and character screens as the protocol handlers open and fill them. Only what the
// handlers ask of each screen is here so far.

// The character selection screen.
class LoginGump : public Gump {
  public:
    LoginGump();

    // Puts a name into the next free slot.
    void SetSlotName(const char* name, int32_t slot);
    // Removes one slot's name and moves the following names up.
    void RemoveSlotName(int32_t slot);
    int32_t GetCharacterCount() const;
    // The screen's new-character action: a refusal when every slot is used, else character creation.
    static void OnNewCharacter(Gump* screen);

  private:
    std::vector<std::string> names_;
};

// The server list window, built from the server table of the server-list handler; it preselects
// the last used server and drives the server ping.
class ServerListGump : public Gump {
  public:
    ServerListGump();
    // A server chosen by its index, from this window or from the single-server login's choice list:
    // the login server is asked for it.
    static void OnServerChosen(int32_t serverIndex);
};

// The main menu screen.
class MainMenuGump : public Gump {
  public:
    MainMenuGump();
};

// A 400 x 300 yes/no dialog centred on the screen that becomes the modal dialog; yes calls onYes with
// the dialog.
class YesNoGump : public Gump {
  public:
    YesNoGump(const char16_t* question, void (*onYes)(Gump* dialog));
};
