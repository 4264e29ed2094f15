#pragma once

#include "core/event.h"

class Mobile;
class WorldObject;

// The answers to the server's target request: cancelled, or the object the player picked (a land
// tile, a server object or a static); both end targeting.
void SendTargetCancel();
void SendTargetReplyForObject(WorldObject* object);
// An object choice that names no object (serial 0); unlike a cancel the server takes it as an answer.
void SendTargetReplyForNoObject();

// The player answered with a mobile other than the last target: the game windows mark it.
struct LastTargetChangedEvent : Event<Mobile*> {};
LastTargetChangedEvent& LastTargetChanged();

// The player cancelled the target: the game windows drop the text entry that waited for a targeted
// mobile's name.
struct TargetCancelledEvent : Event<> {};
TargetCancelledEvent& TargetCancelled();
