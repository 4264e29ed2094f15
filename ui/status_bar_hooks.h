#pragma once

#include "gfx/geometry.h"

class Gump;

// What the window list asks of a status window: its bar parts, its redraw and its party slot. The
// game windows fill these at start-up; an empty hook does nothing (or answers the value named beside
// it).
struct StatusBarHooks {
    // The four bar parts keep a party bar on screen when it moves.
    bool (*statusHasBarParts)(const Gump* status) = nullptr;                // empty: false
    Point (*statusBarPartPosition)(const Gump* status, int part) = nullptr; // empty: (0, 0)
    // Redraws the whole window from its mobile's values.
    void (*redrawStatusGump)(Gump* status) = nullptr;
    void (*moveStatusToPartySlot)(Gump* status) = nullptr;
};
StatusBarHooks& TheStatusBarHooks();
