#pragma once

#include "ui/gump.h"

#include <cstdint>
#include <utility>
#include <vector>

// The name label over an object of the all-names overlay. Only what the window list asks of it is
// here so far.
class NamePlateGump : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::NamePlateGump;

    // Above its object again; closes itself when the object is gone or off screen.
    void FollowObject();
};

// Drops the background picture and redraws the view whole.
void ResetViewBackground();
// Advances the animations of the world view once per presented frame.
void TickViewAnimations();
// The plates of the all-names overlay: over at most 100 objects in view, newest first, each linked at
// the front of the window list; the serial and plate of each.
std::vector<std::pair<uint32_t, Gump*>> MakeNamePlatesInView();
