#include "display/view_hooks.h"

#include "core/hook_tables.h"

namespace {

constexpr int DefaultViewWidth = 640;
constexpr int DefaultViewHeight = 480;

} // namespace

DisplayViewHooks& TheDisplayViewHooks() {
    return HookTable<DisplayViewHooks>();
}

int GetViewWidth() {
    auto hook = TheDisplayViewHooks().viewWidth;
    return hook != nullptr ? hook() : DefaultViewWidth;
}

int GetViewHeight() {
    auto hook = TheDisplayViewHooks().viewHeight;
    return hook != nullptr ? hook() : DefaultViewHeight;
}
