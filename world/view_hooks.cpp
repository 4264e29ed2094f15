/*
 * Forwards the world model's requests to the world view through one shared table of function
 * pointers, so the model needs no direct call into the view. Each wrapper fetches its hook from
 * the table on every call, so a hook filled or replaced later takes effect at once. An empty hook
 * turns a command into nothing and a question into a fixed neutral answer. No wrapper checks its
 * arguments; they reach the hook as given.
 */
#include "world/view_hooks.h"

WorldViewHooks& TheWorldViewHooks() {
    // Built on the first call, so code that fills the hooks during static initialisation finds the
    // table ready whatever the order of the source files.
    static WorldViewHooks hooks;
    return hooks;
}

void InvalidateWorldObject(WorldObject* object) {
    if (auto hook = TheWorldViewHooks().invalidateWorldObject) {
        hook(object);
    }
}

void InvalidateLightArea(WorldObject* object) {
    if (auto hook = TheWorldViewHooks().invalidateLightArea) {
        hook(object);
    }
}

int32_t GetGlobalLightLevel() {
    auto hook = TheWorldViewHooks().globalLightLevel;
    // Without a view the level reads as 0, the bright end of the scale, and a level set before is
    // not remembered here.
    return hook != nullptr ? hook() : 0;
}

void SetGlobalLightLevel(int32_t level) {
    if (auto hook = TheWorldViewHooks().setGlobalLightLevel) {
        hook(level);
    }
}

WorldObject* PickObjectAtScreen(int32_t x, int32_t y, bool skipLand) {
    auto hook = TheWorldViewHooks().pickObjectAtScreen;
    // Null stands both for no view and for nothing hit, so callers need only one test.
    return hook != nullptr ? hook(x, y, skipLand) : nullptr;
}

void RemoveEffectsBoundTo(const WorldObject* object) {
    if (auto hook = TheWorldViewHooks().removeEffectsBoundTo) {
        hook(object);
    }
}

void ForgetViewObject(const WorldObject* object) {
    if (auto hook = TheWorldViewHooks().forgetViewObject) {
        hook(object);
    }
}

bool IsEffectSequenceOpen() {
    auto hook = TheWorldViewHooks().isEffectSequenceOpen;
    // With no view no sequence counts as open, so callers play effects directly instead of
    // recording them.
    return hook != nullptr && hook();
}

void AppendToEffectSequence(uint8_t typeCode, std::span<const uint8_t> record) {
    if (auto hook = TheWorldViewHooks().appendToEffectSequence) {
        // The span only refers to the caller's bytes; a hook that keeps the record must copy it
        // before returning.
        hook(typeCode, record);
    }
}

void AnimationList::Add(Mobile* mobile) {
    if (auto hook = TheWorldViewHooks().addToAnimationList) {
        hook(mobile);
    }
}

bool AnimationList::Remove(Mobile* mobile, bool release) {
    auto hook = TheWorldViewHooks().removeFromAnimationList;
    // False also covers a missing view, so it does not prove that the mobile was in the list.
    return hook != nullptr && hook(mobile, release);
}

void InvalidateObjectsOnRangeChange(int32_t oldX, int32_t oldY, int32_t oldRange, int32_t newX, int32_t newY,
                                    int32_t newRange, bool forced) {
    if (auto hook = TheWorldViewHooks().invalidateObjectsOnRangeChange) {
        // The old centre and range come first, then the new ones. All are plain integers, so the
        // compiler would not notice a swap.
        hook(oldX, oldY, oldRange, newX, newY, newRange, forced);
    }
}

void NamePlateFollowObject(Gump* namePlate) {
    if (auto hook = TheWorldViewHooks().namePlateFollowObject) {
        hook(namePlate);
    }
}

WorldObject* FirstObjectInCell(int32_t x, int32_t y) {
    auto hook = TheWorldViewHooks().firstObjectInCell;
    // Without a grid every cell looks empty, and a walk along the cell links ends before it
    // starts.
    return hook != nullptr ? hook(x, y) : nullptr;
}

void WorldGrid::FollowPlayer() {
    if (auto hook = TheWorldViewHooks().followPlayer) {
        hook();
    }
}

void WorldGrid::PurgeAll() {
    if (auto hook = TheWorldViewHooks().purgeGrid) {
        hook();
    }
}

void RemoveAllEffects() {
    if (auto hook = TheWorldViewHooks().removeAllEffects) {
        hook();
    }
}

void InvalidateEquipmentLights(Mobile* mobile) {
    if (auto hook = TheWorldViewHooks().invalidateEquipmentLights) {
        hook(mobile);
    }
}

void ScrollView(int32_t dx, int32_t dy) {
    // Scrolling moves only what this hook moves; effects and weather have their own shifts below,
    // which the caller must request separately.
    if (auto hook = TheWorldViewHooks().scrollView) {
        hook(dx, dy);
    }
}

void ShiftEffects(int32_t dx, int32_t dy) {
    if (auto hook = TheWorldViewHooks().shiftEffects) {
        hook(dx, dy);
    }
}

void ShiftWeather(int32_t dx, int32_t dy) {
    if (auto hook = TheWorldViewHooks().shiftWeather) {
        hook(dx, dy);
    }
}

void UpdateRoofClipHeight() {
    if (auto hook = TheWorldViewHooks().updateRoofClipHeight) {
        hook();
    }
}

bool IsViewFrozen() {
    auto hook = TheWorldViewHooks().isViewFrozen;
    // Without a view the answer is false, so nothing waits for a view that cannot thaw.
    return hook != nullptr && hook();
}

void FollowPath(std::span<const PathPoint> path) {
    if (auto hook = TheWorldViewHooks().followPath) {
        // The path is passed as a view of the caller's cells, which need to live only until the
        // hook returns, since the follower copies them.
        hook(path);
    }
}

void ResetViewCaches() {
    if (auto hook = TheWorldViewHooks().resetViewCaches) {
        hook();
    }
}
