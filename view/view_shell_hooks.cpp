#include "view/view_shell_hooks.h"

ViewShellHooks& TheViewShellHooks() {
    static ViewShellHooks hooks;
    return hooks;
}
