#pragma once

#include "gfx/geometry.h"

#include <cstdint>
#include <utility>
#include <vector>

class Gump;

// What the window list asks of the windows it knows by kind but that the floors above make: the
// menu bar, the minimap's tick, the damage numbers that follow their mobile, a vendor window's
// companion, a status window's bars, the hover item properties, the options window's own controls
// and the name plates of the all-names overlay. The game windows and the world view fill these at
// start-up; an empty hook does nothing (or answers the
// value named beside it), which is what the window list's own tests see.
struct GameWindowKinds {
    // The menu bar, made but not linked.
    Gump* (*makeMenuBar)() = nullptr; // empty: null
    // The minimap's step of the window list's update: its tick and the player's blink.
    void (*updateRadar)(Gump* radar) = nullptr;
    // A damage-numbers window is moved at each update and placed when it opens.
    void (*updateDamageNumbersPosition)(Gump* numbers) = nullptr;
    void (*placeDamageNumbersOverMobile)(Gump* numbers) = nullptr;
    // The window raised along with a vendor window, or null.
    Gump* (*shopCompanion)(const Gump* shop) = nullptr; // empty: null
    // The four bar parts keep a party bar on screen when it moves.
    bool (*statusHasBarParts)(const Gump* status) = nullptr;                // empty: false
    Point (*statusBarPartPosition)(const Gump* status, int part) = nullptr; // empty: (0, 0)
    // Redraws the whole status window from its mobile's values.
    void (*redrawStatusGump)(Gump* status) = nullptr;
    void (*moveStatusToPartySlot)(Gump* status) = nullptr;
    // The hover item-properties window.
    void (*hideItemProps)() = nullptr;
    void (*tickItemProps)() = nullptr;
    // The options window hears the hue its picker chose, or -1 when it was cancelled.
    void (*optionsHuePicked)(int32_t hue) = nullptr;
    // The options window's own scroll bar: an arrow fired (0 up, 1 down), or its thumb was dragged.
    void (*optionsScrollStep)(int32_t id, Gump* bar) = nullptr;
    void (*optionsSetScrollFromBar)(int32_t position, int32_t range, Gump* bar) = nullptr;
    // The plates of the all-names overlay: over at most 100 objects in view, newest first, each linked at
    // the front of the window list; the serial and plate of each.
    std::vector<std::pair<uint32_t, Gump*>> (*makeNamePlatesInView)() = nullptr; // empty: none
};
GameWindowKinds& TheGameWindowKinds();
