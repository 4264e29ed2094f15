#pragma once

#include "ui/gump.h"
#include "windows/paperdoll_gump.h"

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
