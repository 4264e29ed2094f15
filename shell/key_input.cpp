#include "shell/key_input.h"
#include "net/account_session.h"
#include "settings/option_values.h"
#include "world/game_session.h"
#include "world/player_session.h"

#include "chat/chat_services.h"
#include "core/hook_tables.h"
#include "core/live_objects.h"
#include "settings/options.h"
#include "shell/clipboard_paste.h"
#include "shell/game_globals.h"
#include "shell/macros.h"
#include "shell/main_window.h"
#include "ui/all_names_overlay.h"
#include "ui/gump.h"
#include "ui/gump_manager.h"
#include "windows/desktop/game_window_services.h"
#include "windows/options/options_gump.h"
#include "world/walk_queue.h"

#include <array>
#include <optional>
#include <utility>

namespace {

using namespace platform;

constexpr int FocusedKeyBase = 0xE000;

// The arrows and the keys around them walk, each with its walk code, clockwise from up.
constexpr std::array<std::pair<uint32_t, int>, 8> WalkKeys{{
    {vk::Up, 0},
    {vk::Prior, 1},
    {vk::Right, 2},
    {vk::Next, 3},
    {vk::Down, 4},
    {vk::End, 5},
    {vk::Left, 6},
    {vk::Home, 7},
}};

std::optional<int> WalkCodeOfKey(uint32_t virtualKey) {
    for (const auto& [key, code] : WalkKeys) {
        if (key == virtualKey) {
            return code;
        }
    }
    return std::nullopt;
}

bool IsModifierDown(uint32_t virtualKey) {
    return TheDisplay().IsKeyDown(virtualKey);
}

bool IsModifierKey(uint32_t virtualKey) {
    return virtualKey == vk::Shift || virtualKey == vk::Control || virtualKey == vk::Menu;
}

// The key a macro took with Alt down, from its press until it goes up or another key other than a
// modifier goes down: the character the window system makes of that press (the right Alt as AltGr
// still types the key's other characters) is the macro's. It need not be the next event: a wake-up,
// a pointer move or a focus notice may come between the key and its character. 0 while there is none.
struct MacroKeyCharacter {
    uint32_t key = 0;
};

uint32_t& MacroKeyAwaitingCharacter() {
    return ContextObject<MacroKeyCharacter>().key;
}

// The password entry that had the keys when the last key other than a modifier went down: the
// character the window system makes of that press is typed into that entry or nowhere, also when the
// entry lost the keys in between (it closed, the login moved on, a window took the focus).
struct SecretKeyPress {
    Weak<Gump> entry;
    bool pending = false;
};

SecretKeyPress& PendingSecretKeyPress() {
    return ContextObject<SecretKeyPress>();
}

bool IsNavigationKey(uint32_t virtualKey) {
    switch (virtualKey) {
    case vk::Prior:
    case vk::Next:
    case vk::End:
    case vk::Home:
    case vk::Left:
    case vk::Up:
    case vk::Right:
    case vk::Down:
    case vk::Insert:
    case vk::Delete:
        return true;
    default:
        return false;
    }
}

void RequestWarOnTabDown(const platform::Event& event) {
    if (TheOptionValues().holdTabForCombat) {
        if (!TheGameSession().Active()) {
            return;
        }
        if (ThePlayerSession().RequestedWarState == 0 ||
            (ThePlayerSession().RequestedWarState == -1 && !IsPlayerInWarMode())) {
            ToggleWarMode(1);
        }
    } else if (!event.repeat && TheGameSession().Active()) {
        ToggleWarMode(-1);
    }
}

// The options window's key-capture field takes the next key for a binding.
bool GiveToKeyCapture(const platform::Event& event) {
    Gump* focus = KeyboardFocusGump();
    if (focus == nullptr || focus->Parent() == nullptr) {
        return false;
    }
    OptionsGump* options = gump_cast<OptionsGump>(focus->Parent());
    if (options == nullptr || options->KeyCaptureField() != focus) {
        return false;
    }
    TheMainWindowState().keyCaptureVirtualKey = static_cast<int32_t>(event.virtualKey);
    TheMainWindowState().keyCaptureFlags = static_cast<int32_t>(KeyMessageFlags(event));
    options->OnChildChanged(focus);
    return true;
}

bool RunBoundMacro(const platform::Event& event) {
    const int32_t ctrl = IsModifierDown(vk::Control) ? 1 : 0;
    const int32_t shift = IsModifierDown(vk::Shift) ? 1 : 0;
    // The key event says whether Alt was down when the key went down, also when the keyboard state
    // missed the Alt press (the window lost and regained the focus while it was held).
    const int32_t alt = IsModifierDown(vk::Menu) || event.altDown ? 1 : 0;
    const int32_t index = FindMacroForKey(event.virtualKey, ctrl, alt, shift);
    if (index < 0) {
        return false;
    }
    RunMacro(index);
    MacroKeyAwaitingCharacter() = alt != 0 ? event.virtualKey : 0;
    return true;
}

void ShowContextHelp() {
    if (Gump* help = FindContextHelpGump()) {
        help->ClampToScreen();
        help->BringToFront(false);
        return;
    }
    Help::RenderCurrentPage();
    CreateContextHelpGump();
}

} // namespace

bool TakeMacroKeyCharacter() {
    return std::exchange(MacroKeyAwaitingCharacter(), 0u) != 0;
}

bool TakeSecretKeyCharacter(int code) {
    SecretKeyPress press = std::exchange(PendingSecretKeyPress(), {});
    if (!press.pending) {
        return false;
    }
    Gump* entry = press.entry.Get();
    if (entry != nullptr && entry == KeyboardFocusGump()) {
        entry->OnKey(code);
    }
    return true;
}

void HandleKeyDown(const platform::Event& event) {
    const uint32_t key = event.virtualKey;
    if (!IsModifierKey(key)) {
        MacroKeyAwaitingCharacter() = 0;
        Gump* focus = KeyboardFocusGump();
        PendingSecretKeyPress() = focus != nullptr && focus->KeepsTypingSecret()
                                      ? SecretKeyPress{Weak<Gump>(focus), true}
                                      : SecretKeyPress{};
    }
    const bool ctrl = IsModifierDown(vk::Control);
    const bool shift = IsModifierDown(vk::Shift);
    const bool alt = IsModifierDown(vk::Menu) || event.altDown;

    if (key == vk::Tab) {
        RequestWarOnTabDown(event);
    } else if ((key == vk::Control || key == vk::Shift) && TheGameSession().Active()) {
        SetAllNamesOverlay(TheOptionValues().objectHandles && ctrl && shift ? 1 : 0);
    }
    if (GiveToKeyCapture(event) || RunBoundMacro(event)) {
        return;
    }
    if (key == vk::F1 && !ctrl && !shift && !alt) {
        ShowContextHelp();
        return;
    }
    if (key == 'V' && ctrl && !shift && !alt) {
        PasteClipboard();
        return;
    }
    if (Gump* focus = KeyboardFocusGump()) {
        if (IsNavigationKey(key)) {
            focus->OnKey(FocusedKeyBase + static_cast<int>(key));
        }
        return;
    }
    const uint32_t flags = KeyMessageFlags(event);
    // A line being typed keeps the walk keys; with Ctrl down the step runs.
    if (const std::optional<int> walkCode = WalkCodeOfKey(key); walkCode && IsSpeechEntryIdle()) {
        WalkInDirection(*walkCode, ctrl ? flags | RunKeyFlag : flags);
        return;
    }
    SpeechEntryOnKeyDown(key, flags);
}

void HandleKeyUp(const platform::Event& event) {
    if (event.virtualKey == MacroKeyAwaitingCharacter()) {
        MacroKeyAwaitingCharacter() = 0;
    }
    if (event.virtualKey == vk::Tab) {
        if (TheOptionValues().holdTabForCombat && TheGameSession().Active() &&
            (ThePlayerSession().RequestedWarState == 1 ||
             (ThePlayerSession().RequestedWarState == -1 && IsPlayerInWarMode()))) {
            ToggleWarMode(0);
        }
    } else if ((event.virtualKey == vk::Control || event.virtualKey == vk::Shift) &&
               TheGameSession().Active()) {
        SetAllNamesOverlay(0);
    }
}
