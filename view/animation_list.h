#pragma once

class Mobile;

// The view's list of mobiles running an action.
namespace AnimationList {
// Puts the mobile into the list once.
void Add(Mobile* mobile);
// Takes a mobile out of the list (its running action cleared); true when its death action ended
// and its death record was resolved.
bool Remove(Mobile* mobile, bool release);
} // namespace AnimationList
