#pragma once

class Mobile;
class WorldObject;

// The answers to the server's target request: cancelled, or the object the player picked (a land
// tile, a server object or a static); both end targeting.
void SendTargetCancel();
void SendTargetReplyForObject(WorldObject* object);
// An object choice that names no object (serial 0); unlike a cancel the server takes it as an answer.
void SendTargetReplyForNoObject();

// What the game windows do as the player answers: a new mobile as the last target is marked, and a
// cancel drops the text entry that waited for a targeted mobile's name. They fill this at start-up;
// empty, nothing is marked or dropped.
struct TargetAnswerHooks {
    void (*lastTargetChanged)(Mobile* mobile) = nullptr;
    void (*targetCancelled)() = nullptr;
};
TargetAnswerHooks& TheTargetAnswerHooks();
