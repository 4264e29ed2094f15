#include "world/path_follow_hooks.h"

#include "core/hook_tables.h"

PathFollowHooks& ThePathFollowHooks() {
    return HookTable<PathFollowHooks>();
}

void FollowPath(std::span<const PathPoint> path) {
    if (auto hook = ThePathFollowHooks().followPath) {
        hook(path);
    }
}
