#pragma once

#include "ui/gump.h"

class WorldObject;

// The vendor window. Only what the window list asks of it is here so far.
class ShopGump : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::ShopGump;
    ShopGump(int32_t x, int32_t y, WorldObject* vendor);

    // The window raised along with it, or null.
    Gump* Companion() const;
};
