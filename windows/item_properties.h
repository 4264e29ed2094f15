#pragma once

#include "ui/gump.h"

// The item property window and the property cache it shows. Only what their callers ask of them is
// here so far.
class ItemPropsGump : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::ItemPropsGump;
    ItemPropsGump();
};

// Empties the property request queue and drops every cached property list.
void ResetPropertyCache();
