#pragma once

#include "platform/events.h"

// The key path of the main window: war mode, the names overlay, key capture, macros, help, paste,
// the focused window and the speech line, in that order.
void HandleKeyDown(const platform::Event& event);
void HandleKeyUp(const platform::Event& event);
// True once for the character the window system makes of a key press that a macro took with Alt
// down: that character reaches neither a window nor the speech line.
bool TakeMacroKeyCharacter();
