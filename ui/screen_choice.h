#pragma once

class Gump;

// The screen shows the world while the player is in it, and the login screens otherwise: one
// decision, taken from the in-world state alone, for what is drawn, what the pointer finds and what
// takes the keys. A login screen left in the window list once the world shows is never drawn over it
// and never takes a key typed there.
bool ScreenShowsWorld();
// Whether a window may be drawn and take the pointer and the keys now; a control answers for the
// top-level window it sits in.
bool MayShowWindow(const Gump& gump);
