#pragma once

#include "platform/display.h"

// The client size that shows a window needing `needed` from the game area's top left corner: the
// current size grown to it (rounded up to a multiple of 4), never beyond the screen and never
// smaller than it was.
platform::Size ClientSizeToHold(platform::Size client, platform::Size needed, platform::Size screen);

// A window needs room: a resizable main window that is not full screen grows towards it; the size
// notice that follows grows the game area.
void MakeRoomForWindow(platform::Size needed);

// The window that needed room has closed: the main window goes back to the size it had before it
// grew, unless it was sized otherwise since.
void GiveBackRoom();
