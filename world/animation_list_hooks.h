#pragma once

class Mobile;

// A mobile starts or ends an action: the world view's list of running actions takes it in or lets
// it go. The view fills these at start-up; an empty hook does nothing (or answers the value named
// beside it).
struct AnimationListHooks {
    // Puts the mobile into the list once.
    void (*addToAnimationList)(Mobile* mobile) = nullptr;
    // Takes a mobile out of the list (its running action cleared); true when its death action ended
    // and its death record was resolved.
    bool (*removeFromAnimationList)(Mobile* mobile, bool release) = nullptr; // empty: false
};
AnimationListHooks& TheAnimationListHooks();
