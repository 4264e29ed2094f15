#include "ui/desktop_hooks.h"

DesktopHooks& TheDesktopHooks() {
    static DesktopHooks hooks;
    return hooks;
}
