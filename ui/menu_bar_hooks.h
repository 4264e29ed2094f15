#pragma once

class Gump;

// The menu bar is made by the game windows, which fill this at start-up; an empty hook makes none.
struct MenuBarHooks {
    // The menu bar, made but not linked.
    Gump* (*makeMenuBar)() = nullptr; // empty: null
};
MenuBarHooks& TheMenuBarHooks();
