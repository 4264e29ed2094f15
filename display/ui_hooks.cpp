#include "display/ui_hooks.h"

DisplayUiHooks& TheDisplayUiHooks() {
    static DisplayUiHooks hooks;
    return hooks;
}

void UiCreateGumpDrawingContext() {
    if (auto hook = TheDisplayUiHooks().createGumpDrawingContext) {
        hook();
    }
}
