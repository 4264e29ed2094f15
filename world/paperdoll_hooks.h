#pragma once

class Mobile;

// A mobile's equipment changed: its paperdolls redraw. The game windows fill it at start-up; an
// empty hook does nothing.
struct PaperdollHooks {
    // Every paperdoll window of the mobile redraws after an equipment change.
    void (*invalidatePaperdollsOf)(const Mobile* mobile) = nullptr;
};
PaperdollHooks& ThePaperdollHooks();
