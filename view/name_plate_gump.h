#pragma once

#include "ui/gump.h"

// The name label over an object of the all-names overlay. Only what the window list asks of it is
// here so far.
class NamePlateGump : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::NamePlateGump;

    // Above its object again; closes itself when the object is gone or off screen.
    void FollowObject();
};
