#pragma once

#include "platform/events.h"

// The key path of the main window: war mode, the names overlay, key capture, macros, help, paste,
// the focused window and the speech line, in that order.
void HandleKeyDown(const platform::Event& event);
void HandleKeyUp(const platform::Event& event);
// True once for the character the window system makes of a key press that a macro took with Alt
// down: that character reaches neither a window nor the speech line.
bool TakeMacroKeyCharacter();
// True once for the character the window system makes of a key that went down while a password entry
// had the keys: the character has gone into that entry when it still has them, else nowhere; never
// into the speech line.
bool TakeSecretKeyCharacter(int code);
