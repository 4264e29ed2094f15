#pragma once

#include <cstdint>

class Gump;

struct GumpPoint {
    int32_t x = 0, y = 0;
};

// Where the game area sits inside the client window.
extern GumpPoint GameAreaOffset;

void InitGumps();
void ShutdownGumps();
Gump* KeyboardFocusGump();
void SetKeyboardFocusGump(Gump* gump);
Gump* OpenGumpById(int32_t id);
void SetAllNamesOverlay(int on);
void CreateGumpDrawingContext();
Gump* OpenWaitingGump(const char* text);
// The first open window answering the context-help kind, or null.
Gump* FindContextHelpGump();
