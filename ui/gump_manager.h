#pragma once

#include "core/live_objects.h"
#include "display/game_area.h"

#include <cstdint>

class Gump;
class WorldObject;

struct GumpPoint {
    int32_t x = 0, y = 0;
};

// Where the next cascaded container window opens.
extern GumpPoint NextContainerPosition;

// Windows of a kind that exist at most once; their own classes set and clear them.
extern Weak<Gump> TheMenuBarGump;
extern Weak<Gump> TheTooltipGump;
extern Weak<Gump> TheOptionsGump;
extern Weak<Gump> TheRadarGump;
extern Weak<Gump> ThePartyChatGump;

// While set, losing the keyboard focus tells the former focus gump nothing.
extern bool SuppressFocusCallbacks;
// Set until the drawing context exists; nothing is presented meanwhile.
extern bool DrawingContextMissing;

void InitGumps();
void ShutdownGumps();
// After start-up and every mode or size change: a new screen buffer, and the game area offset
// pulled back so that the view lies inside the client area.
void CreateGumpDrawingContext();

Gump* KeyboardFocusGump();
void SetKeyboardFocus(Gump* gump);
void ClearKeyboardFocus();

// Opens the window of a gump id, or raises the one that already shows the object.
Gump* OpenGumpById(WorldObject* object, int32_t gumpId, Gump* parent = nullptr, bool container = false,
                   bool status = false);

// A message box at its default place that becomes the modal gump, linked at the front. The owner
// gump is shown again when the box is answered; kindValue set logs out to the main menu.
Gump* OpenWaitingGump(const char* text, Gump* owner = nullptr, bool blocking = false, int32_t kindValue = 0,
                      bool framed = true);
Gump* OpenWaitingGump(const char16_t* text, Gump* owner = nullptr, bool blocking = false,
                      int32_t kindValue = 0, bool framed = true);

// The first open window answering the context-help kind, or null.
Gump* FindContextHelpGump();
