#pragma once

#include <cstdint>

class Gump;

// What the window list asks of an overhead text, which it knows only by its window kind: its
// anchor, its lifetime, its place in its object's chain. The game windows fill these at start-up; an
// empty hook does nothing (or answers the value named beside it).
struct OverheadTextRules {
    // The gump an overhead text is anchored to, or null.
    Gump* (*barkAnchorGump)(const Gump* bark) = nullptr; // empty: null
    // Its lifetime has run out at the tick (an object-information label only with its expiry flag).
    bool (*barkHasExpired)(const Gump* bark, uint32_t now) = nullptr; // empty: false
    // Whether it follows another text of its object's chain, and the next one of the chain.
    bool (*barkFollowsAnotherBark)(const Gump* bark) = nullptr; // empty: false
    Gump* (*nextBark)(const Gump* bark) = nullptr;              // empty: null
    // Over its owner object again.
    void (*repositionBark)(Gump* bark) = nullptr;
    void (*restackBark)(Gump* bark) = nullptr;
    bool (*isBarkOwnerSelectable)(const Gump* bark) = nullptr; // empty: false
};
OverheadTextRules& TheOverheadTextRules();

Gump* NextBark(const Gump* bark);
// True for an object-information label; else whether its owner is a mobile or a corpse.
bool IsBarkOwnerSelectable(const Gump* bark);
