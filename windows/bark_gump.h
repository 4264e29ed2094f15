#pragma once

#include "ui/gump.h"

#include <cstdint>

// Overhead texts; UnicodeBarkGump and ObjectInfoBarkGump derive from it. Only what the window list
// asks of them is here so far.
class BarkGump : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::BarkGump;

    // The gump the text is anchored to, or null.
    Gump* AnchorGump() const;
    // Its lifetime has run out at the tick (an object-information label only with its expiry flag).
    bool HasExpired(uint32_t now) const;
    // Whether it follows another bark of its object's chain, and the next one of the chain.
    bool FollowsAnotherBark() const;
    BarkGump* NextBark() const;
    // Over its owner object again.
    void Reposition();
    void Restack();
};
