#include "view/game_screen_services.h"

#include "shell/game_globals.h"
#include "shell/main_window.h"
#include "ui/gump_updates.h"

// The world view itself is not drawn yet: the frame is the screen buffer with every open window
// composed over it, presented once.
void DrawGameScreen() {
    DrawGumps(0, 0, GameAreaSize.width, GameAreaSize.height);
    UpdateFrameCounterText();
}
