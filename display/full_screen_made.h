#pragma once

#include "core/event.h"

// A full-screen display was made, and the game area took the mode's size with it. The window
// framework makes its drawing context again for the new size.
struct FullScreenMadeEvent : Event<> {};
FullScreenMadeEvent& FullScreenMade();
