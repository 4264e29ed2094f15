#include "display/display_hooks_install.h"

#include "core/out_of_memory_hooks.h"
#include "display/display_backend.h"
#include "settings/option_hooks.h"

namespace {

void LeaveFullScreenIfActive() {
    if (IsFullScreenActive()) {
        SwitchToWindowedMode();
    }
}

} // namespace

void InstallDisplayHooks() {
    TheOutOfMemoryHooks().leaveFullScreen = LeaveFullScreenIfActive;
    OptionHooks& options = TheOptionHooks();
    options.isFullScreenActive = IsFullScreenActive;
    options.setFullScreen = SetFullScreen;
}
