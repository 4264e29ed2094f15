#pragma once

#include "gfx/geometry.h"
#include "ui/gump.h"

class WorldObject;

// The status window of a mobile. Only what the window list asks of it is here so far.
class StatusGump : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::StatusGump;
    StatusGump(WorldObject* mobile, bool notThePlayer);

    // The four bar parts keep a party bar on screen when it moves.
    bool HasBarParts() const;
    Point BarPartPosition(int part) const;
    void Redraw(bool name, bool hits, bool mana, bool stamina);
    void MoveToPartySlot();
};
