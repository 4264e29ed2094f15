#pragma once

#include <cstdint>

class Gump;

// A window part that scrolls by the mouse wheel.
class WheelTarget {
  public:
    // Steps positive away from the user.
    virtual void OnMouseWheel(int32_t steps) = 0;

  protected:
    ~WheelTarget() = default;
};

// Turns the wheel over a gump: the gump itself or the nearest of its parents that scrolls by it takes
// the turn, so that a turn over a list's arrow still scrolls the list. False when none does.
bool TurnWheelOver(Gump* gump, int32_t steps);
