#pragma once

#include "core/event.h"

class Mobile;
class WorldObject;

// A mobile is going: raised as its destruction starts, while its windows and worn items are still
// there. The world view drops the graphical effects aimed at it.
struct MobileGoingEvent : Event<const Mobile*> {};
MobileGoingEvent& MobileGoing();

// An object has left the world: a mobile at the end of its destruction, an item lifted onto the
// pointer. Whoever keeps a pointer to it lets go.
struct ObjectGoneEvent : Event<const WorldObject*> {};
ObjectGoneEvent& ObjectGone();
