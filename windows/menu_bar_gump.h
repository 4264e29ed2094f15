#pragma once

#include "ui/gump.h"

// The menu bar along the top of the game area; it sets TheMenuBarGump.
class MenuBarGump : public Gump {
  public:
    MenuBarGump();
};
