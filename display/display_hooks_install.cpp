#include "display/display_hooks_install.h"

#include "core/memory_ran_out.h"
#include "display/display_backend.h"
#include "settings/option_changed.h"
#include "settings/option_values.h"

namespace {

void LeaveFullScreenIfActive() {
    if (IsFullScreenActive()) {
        SwitchToWindowedMode();
    }
}

void FollowFullScreenOption(const OptionChangedNote& note) {
    if (note.source == OptionSource::Program) {
        SetFullScreen(TheOptionValues().fullScreen);
    }
}

// A full screen in use is made again in the resolution the program chose for it.
void FollowFullScreenResolution(const OptionChangedNote& note) {
    if (note.source == OptionSource::Program && note.valueDiffers && IsFullScreenActive()) {
        SetFullScreen(false);
        SetFullScreen(true);
    }
}

} // namespace

void InstallDisplayHooks() {
    MemoryRanOut().Subscribe(LeaveFullScreenIfActive);
    OnOptionChanged(&OptionValues::fullScreen, FollowFullScreenOption);
    OnOptionChanged(&OptionValues::fullScreenRes, FollowFullScreenResolution);
}
