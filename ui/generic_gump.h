#pragma once

#include "ui/gump.h"

#include <cstdint>

// A window the server describes by a layout text. Only what the window list asks of it is here so far.
class GenericGump : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::GenericGump;

    void SendReply(int32_t buttonId);
    // Sends the reply with the button id and closes itself when its type id is the one given.
    void CloseIfType(uint32_t typeId, int32_t buttonId);
};
