#include "world/animation_list_hooks.h"

#include "core/hook_tables.h"

AnimationListHooks& TheAnimationListHooks() {
    return HookTable<AnimationListHooks>();
}

void AnimationList::Add(Mobile* mobile) {
    if (auto hook = TheAnimationListHooks().addToAnimationList) {
        hook(mobile);
    }
}

bool AnimationList::Remove(Mobile* mobile, bool release) {
    auto hook = TheAnimationListHooks().removeFromAnimationList;
    return hook != nullptr && hook(mobile, release);
}
