#pragma once

#include "ui/gump.h"
#include "windows/container_gump.h"
#include "windows/paperdoll_gump.h"
#include "windows/stack_gump.h"

#include <cstdint>

class WorldObject;

// Game windows that OpenGumpById makes. Only their construction is here so far; none of them
// links itself.

// The journal.
class TextGump : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::TextGump;
    TextGump(int32_t x, int32_t y);
};

// Makes, opens and returns the options window, which sets TheOptionsGump.
Gump* OpenOptionsGump();
