/*
 * Answers the view's size through the display's own hook table, with a fixed size for empty hooks.
 */
#include "display/view_hooks.h"

#include "core/call_hook.h"
#include "core/hook_tables.h"

namespace {

constexpr int DefaultViewWidth = 640;
constexpr int DefaultViewHeight = 480;

} // namespace

DisplayViewHooks& TheDisplayViewHooks() {
    return HookTable<DisplayViewHooks>();
}

// The hook is asked on each call, so a size the view changes is seen at once.
int GetViewWidth() {
    return CallHookOr(DefaultViewWidth, &DisplayViewHooks::viewWidth);
}

int GetViewHeight() {
    return CallHookOr(DefaultViewHeight, &DisplayViewHooks::viewHeight);
}
