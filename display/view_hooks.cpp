#include "display/view_hooks.h"

namespace {

constexpr int DefaultViewWidth = 640;
constexpr int DefaultViewHeight = 480;

} // namespace

DisplayViewHooks& TheDisplayViewHooks() {
    static DisplayViewHooks hooks;
    return hooks;
}

int GetViewWidth() {
    auto hook = TheDisplayViewHooks().viewWidth;
    return hook != nullptr ? hook() : DefaultViewWidth;
}

int GetViewHeight() {
    auto hook = TheDisplayViewHooks().viewHeight;
    return hook != nullptr ? hook() : DefaultViewHeight;
}
