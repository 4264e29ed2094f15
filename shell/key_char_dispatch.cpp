#include "chat/speech_services.h"
#include "house/house_designer_services.h"
#include "net/game_requests.h"
#include "shell/game_globals.h"
#include "shell/key_input.h"
#include "ui/gump.h"
#include "ui/gump_manager.h"
#include "ui/screen_choice.h"
#include "view/target_answers.h"
#include "windows/server/context_menu.h"
#include "world/player_session.h"

namespace {

constexpr int TabCode = 9;
constexpr int EscapeCode = 27;

bool GiveToFocusGump(int code) {
    Gump* focus = KeyboardFocusGump();
    if (focus == nullptr) {
        return false;
    }
    // A login screen left in the list while the world shows takes no keys; they are dropped, not said.
    if (MayShowWindow(*focus)) {
        focus->OnKey(code);
    }
    return true;
}

} // namespace

void HandleKeyChar(int code) {
    if (TakeMacroKeyCharacter()) {
        return;
    }
    if (code == TabCode) {
        GiveToFocusGump(code);
        return;
    }
    if (code == EscapeCode) {
        // An open context menu is what the player sees in front of all else: Escape takes it away first.
        if (IsContextMenuOpen()) {
            CloseContextMenu();
        } else if (IsPromptPending()) {
            CancelPendingPrompt();
        } else if (ThePlayerSession().TargetingActive) {
            SendTargetCancel();
        } else {
            GiveToFocusGump(code);
        }
        ResetOpenHouseDesignerTool();
        return;
    }
    if (TakeSecretKeyCharacter(code) || GiveToFocusGump(code)) {
        return;
    }
    SpeechEntryOnChar(code);
}
