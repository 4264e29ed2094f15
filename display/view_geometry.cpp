/*
 * Answers the view's size through its hooks, or 640 x 480 while they are empty.
 */
#include "display/view_geometry.h"

#include "core/call_hook.h"
#include "core/hook_tables.h"

namespace {

constexpr int DefaultViewWidth = 640;
constexpr int DefaultViewHeight = 480;

} // namespace

ViewGeometry& TheViewGeometry() {
    return HookTable<ViewGeometry>();
}

// Width and height fall back separately, so filling one hook leaves the other at its default.
int GetViewWidth() {
    return CallHookOr(DefaultViewWidth, &ViewGeometry::viewWidth);
}

int GetViewHeight() {
    return CallHookOr(DefaultViewHeight, &ViewGeometry::viewHeight);
}
