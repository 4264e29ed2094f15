#include "view/game_screen_services.h"

#include "display/display_geometry.h"
#include "display/screen_buffer.h"
#include "net/connection_registry.h"
#include "settings/preferences.h"
#include "settings/speech_settings.h"
#include "ui/gump_updates.h"
#include "ui/screen_choice.h"
#include "view/frame_counted.h"
#include "view/world_view_frame.h"
#include "world/play_state.h"

namespace {

// The speech line shows the frame counter while it is on.
void UpdateFrameCounterText() {
    if (ThePreferenceState().frameCounter) {
        FrameCounted().Emit(TheSpeechSettings().SpeechHue, TheSpeechSettings().SpeechFont);
    }
}

void DrawWorldView() {
    WorldViewFrameState& frame = TheWorldViewFrame();
    if (ThePlayState().DeathFadeActive) {
        ThePlayState().DeathFadeActive = false;
        frame.DeathFadeCounter = 1;
    }
    if (frame.DeathFadeCounter == 0) {
        RenderWorldView();
    } else {
        RunDeathFadePass();
    }
}

} // namespace

void DrawGameScreen() {
    if (TheMainConnection() == nullptr) {
        return;
    }
    // One decision: the world and its windows while the player is in it, the login screens (which
    // the window list then draws) otherwise.
    if (ScreenShowsWorld()) {
        DrawWorldView();
    }
    DrawGumps(0, 0, TheDisplayGeometry().GameAreaSize.width, TheDisplayGeometry().GameAreaSize.height);
    UpdateFrameCounterText();
}

void ResetWorldViewScroll() {
    WorldViewFrameState& frame = TheWorldViewFrame();
    TheDisplayGeometry().ScreenRingStart = 0;
    frame.ringColumn = 0;
    frame.ringRow = 0;
    frame.DirtyRectList.clear();
    frame.FullRedrawPending = false;
    RequestWorldViewFullRedraw();
}
