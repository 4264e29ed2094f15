#pragma once

#include "ui/gump.h"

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

// The amount picker for splitting a stack.
class StackGump : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::StackGump;
    StackGump(int32_t x, int32_t y, WorldObject* item);
};

class ContainerGump : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::ContainerGump;
    ContainerGump(int32_t x, int32_t y, Gump* parent, WorldObject* container, int32_t layerCount,
                  int32_t width, int32_t height, int32_t gumpArt, int32_t flag);
};

// Makes, opens and returns the options window, which sets TheOptionsGump.
Gump* OpenOptionsGump();
