#pragma once

#include "core/event.h"

class DynamicObject;

// The player dragged a mobile out of the game area: the game windows pull its status bar off under
// the pointer.
struct MobileDraggedOutEvent : Event<DynamicObject*> {};
MobileDraggedOutEvent& MobileDraggedOut();
