#pragma once

#include <cstdint>

class DynamicObject;
class StaticObject;

// The object the player used last; the macros use it again.
struct LastObjectRecord {
    uint32_t serial = 0;
    uint16_t graphic = 0;
};

// Uses (double-clicks) an object and remembers it as the last object used; map statics cannot be
// used.
void UseObject(StaticObject* object);
// Lifts an item the player can reach. Amount 0 takes the whole stack with Shift held and otherwise
// opens the amount window for a stack, which calls back with the amount chosen.
void PickUpObject(DynamicObject* object, uint16_t amount);
// Shows a map static's name above it, unless it already shows a text.
void ShowStaticObjectName(StaticObject* object);
