#include "display/view_hooks.h"

namespace {

constexpr int BaseViewWidth = 640;
constexpr int BaseViewHeight = 480;

} // namespace

DisplayViewHooks& TheDisplayViewHooks() {
    static DisplayViewHooks hooks;
    return hooks;
}

void RequestFullRedraw() {
    if (auto hook = TheDisplayViewHooks().requestFullRedraw) {
        hook();
    }
}

void ClearFullRedrawPending() {
    if (auto hook = TheDisplayViewHooks().clearFullRedrawPending) {
        hook();
    }
}

int GetViewWidth() {
    if (auto hook = TheDisplayViewHooks().viewWidth) {
        return hook();
    }
    return BaseViewWidth;
}

int GetViewHeight() {
    if (auto hook = TheDisplayViewHooks().viewHeight) {
        return hook();
    }
    return BaseViewHeight;
}
