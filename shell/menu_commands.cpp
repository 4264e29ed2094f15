/*
 * Turns key presses and command ids into actions. AcceleratorCommandFor matches a key and its
 * modifiers against a fixed table and yields a command id, and HandleMenuCommand runs an id,
 * whichever sender it came from. The two are joined only by the id, so a table entry without a
 * case, such as the undo one, ends in the default branch and reports false.
 */
#include "shell/menu_commands.h"
#include "net/account_session.h"
#include "settings/option_values.h"
#include "ui/gump_ids.h"

#include "audio/audio_services.h"
#include "chat/chat_services.h"
#include "display/display_backend.h"
#include "platform/events.h"
#include "settings/options.h"
#include "shell/game_globals.h"
#include "shell/main_window.h"
#include "ui/gump_manager.h"
#include "world/game_session.h"

namespace {

void ToggleFullScreen() {
    // The flag must surround the whole switch: if the switch destroys the main window while it is
    // down, DestroyMainWindow ends the program.
    TheMainWindowState().modeSwitchInProgress = true;
    if (IsFullScreenActive()) {
        SwitchToWindowedMode();
    } else {
        SwitchToFullScreenMode();
    }
    TheMainWindowState().modeSwitchInProgress = false;
}

} // namespace

bool HandleMenuCommand(uint32_t id) {
    switch (id) {
    case command::Exit:
        MainWindowProc({.kind = platform::EventKind::CloseRequested});
        return true;
    case command::Options:
    case command::OptionsAlternate:
        // Without an active session nothing opens, yet the command still counts as handled and
        // does not reach the default processing.
        if (TheGameSession().Active()) {
            OpenGumpById(nullptr, OptionsGumpId);
        }
        return true;
    case command::FullScreenToggleMenu:
    case command::FullScreenToggle:
        ToggleFullScreen();
        return true;
    case command::MusicToggle:
        SetMusicEnabled(!IsMusicEnabled());
        return true;
    case command::SoundToggle:
        SetSoundEnabled(!IsSoundEnabled());
        return true;
    case command::WarModeToggle:
        if (TheGameSession().Active()) {
            ToggleWarMode(-1);
        }
        return true;
    case command::MageSpellbook:
        if (TheGameSession().Active()) {
            OpenMageSpellbook();
        }
        return true;
    case command::Radar:
        if (TheGameSession().Active()) {
            OpenGumpById(nullptr, RadarSmallGumpId);
        }
        return true;
    case command::ObscenityFilterToggle:
        SetOption(TheOptionValues().obscenityFilter, !TheOptionValues().obscenityFilter);
        return true;
    case command::HelpRequest:
        SendHelpRequest();
        return true;
    case command::FootstepsToggle:
        SetOption(TheOptionValues().footsteps, !TheOptionValues().footsteps);
        return true;
    default:
        return false;
    }
}

uint32_t AcceleratorCommandFor(uint32_t virtualKey, bool ctrl, bool shift, bool alt) {
    struct Accelerator {
        uint32_t virtualKey;
        bool ctrl, shift, alt;
        uint32_t command;
    };
    static constexpr Accelerator table[] = {
        {'F', true, true, false, command::FootstepsToggle},
        {platform::vk::Return, false, false, true, command::FullScreenToggle},
        {'Z', true, false, false, command::UndoAccelerator},
        {'Z', false, false, true, command::AltZAccelerator},
    };
    for (const auto& accelerator : table) {
        // All three modifiers must match exactly, released ones included: Ctrl+Shift+F gives
        // FootstepsToggle, while Ctrl+F or Ctrl+Shift+Alt+F falls through to 0.
        if (accelerator.virtualKey == virtualKey && accelerator.ctrl == ctrl && accelerator.shift == shift &&
            accelerator.alt == alt) {
            return accelerator.command;
        }
    }
    return 0;
}
