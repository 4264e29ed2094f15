#pragma once

#include "ui/gump.h"

// A rising damage number over a mobile. Only what the window list asks of it is here so far.
class DamageNumbersGump : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::DamageNumbersGump;

    void UpdatePosition();
    void PlaceOverMobile();
};
