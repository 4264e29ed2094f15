#pragma once

#include "ui/gump.h"
#include "windows/container_gump.h"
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

class PaperdollGump : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::PaperdollGump;
    PaperdollGump(int32_t x, int32_t y, Gump* parent, WorldObject* mobile, int32_t flag, int32_t artWidth,
                  int32_t artHeight, const char16_t* title, uint32_t flagBits);
};

// Makes, opens and returns the options window, which sets TheOptionsGump.
Gump* OpenOptionsGump();
