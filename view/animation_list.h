#pragma once

#include <cstddef>

class Mobile;

// The mobiles playing an action, in the order they started; each steps through its frames at its
// own pace.
void AddToAnimationList(Mobile* mobile);
// Ends the mobile's action and takes it out of the list; then, for a mobile other than the player
// whose death action a corpse waits for, resolves the death record (releasing the mobile when
// asked) and answers true.
bool RemoveFromAnimationList(Mobile* mobile, bool release);
// One drawn frame: every listed mobile's delay counter moves on, and a frame whose delay ran out
// gives way to the next.
void TickAnimationList();
// One frame step of a listed mobile's action.
void AdvanceAnimationFrame(Mobile& mobile);
size_t AnimationListSize();
