#include "view/game_screen_services.h"

#include "chat/speech_services.h"
#include "display/game_area.h"
#include "settings/preferences.h"
#include "settings/session_state.h"
#include "ui/gump_updates.h"

namespace {

// The speech line shows the frame counter while it is on.
void UpdateFrameCounterText() {
    if (ThePreferenceState().frameCounter) {
        RefreshSpeechLineText(TheSession().SpeechHue, TheSession().SpeechFont);
    }
}

} // namespace

// The world view itself is not drawn yet: the frame is the screen buffer with every open window
// composed over it, presented once.
void DrawGameScreen() {
    DrawGumps(0, 0, GameAreaSize.width, GameAreaSize.height);
    UpdateFrameCounterText();
}
