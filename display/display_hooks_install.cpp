#include "display/display_hooks_install.h"

#include "core/memory_ran_out.h"
#include "display/display_backend.h"
#include "settings/option_changed.h"
#include "settings/option_values.h"
#include "settings/options.h"
#include "settings/preferences.h"

namespace {

void LeaveFullScreenIfActive() {
    if (IsFullScreenActive()) {
        SwitchToWindowedMode();
    }
}

// A switch the screen refused leaves the option as the screen is, so that the options window's box
// and the preferences file never claim a full screen that is not there (or the other way round).
void FollowFullScreenOption(const OptionChangedNote& note) {
    if (note.source != OptionSource::Program) {
        return;
    }
    SetFullScreen(TheOptionValues().fullScreen);
    if (TheOptionValues().fullScreen != IsFullScreenActive()) {
        SetOption(TheOptionValues().fullScreen, IsFullScreenActive());
        WriteConfiguration();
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
