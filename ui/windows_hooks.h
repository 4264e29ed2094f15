#pragma once

#include "gfx/geometry.h"

#include <cstdint>

class Gump;

// What the window list asks of the game windows of a kind it knows only by its kind set. The game
// windows fill these at start-up; an empty hook does nothing (or answers the value named beside
// it), which is what the window list's own tests see. The list calls each only for a window of the
// kind named in the call.
struct UiWindowsHooks {
    // Overhead texts.
    Gump* (*barkAnchorGump)(const Gump* bark) = nullptr;              // empty: null
    bool (*barkHasExpired)(const Gump* bark, uint32_t now) = nullptr; // empty: false
    bool (*barkFollowsAnotherBark)(const Gump* bark) = nullptr;       // empty: false
    Gump* (*nextBark)(const Gump* bark) = nullptr;                    // empty: null
    void (*repositionBark)(Gump* bark) = nullptr;
    void (*restackBark)(Gump* bark) = nullptr;
    bool (*isBarkOwnerSelectable)(const Gump* bark) = nullptr; // empty: false
    // Damage numbers.
    void (*updateDamageNumbersPosition)(Gump* numbers) = nullptr;
    void (*placeDamageNumbersOverMobile)(Gump* numbers) = nullptr;
    // The minimap.
    void (*updateRadar)(Gump* radar) = nullptr;
    // Status windows.
    bool (*statusHasBarParts)(const Gump* status) = nullptr;                // empty: false
    Point (*statusBarPartPosition)(const Gump* status, int part) = nullptr; // empty: (0, 0)
    void (*redrawStatusGump)(Gump* status, bool name, bool hits, bool mana, bool stamina) = nullptr;
    void (*moveStatusToPartySlot)(Gump* status) = nullptr;
    // The vendor window.
    Gump* (*shopCompanion)(const Gump* shop) = nullptr; // empty: null
    // The menu bar, made but not linked.
    Gump* (*makeMenuBar)() = nullptr; // empty: null
    // The hover item-properties window.
    void (*hideItemProps)() = nullptr;
    void (*tickItemProps)() = nullptr;
    // The options window hears the hue its picker chose, or -1 when it was cancelled.
    void (*optionsHuePicked)(int32_t hue) = nullptr;
    // The options window's own scroll bar: an arrow fired (0 up, 1 down), or its thumb was dragged.
    void (*optionsScrollStep)(int32_t id, Gump* bar) = nullptr;
    void (*optionsSetScrollFromBar)(int32_t position, int32_t range, Gump* bar) = nullptr;
    // Spells, for their desktop icons.
    int32_t (*spellIconArt)(int32_t spell) = nullptr;    // empty: -1
    int32_t (*spellNameCliloc)(int32_t spell) = nullptr; // empty: 0
    bool (*spellIconFlag)(int32_t spell) = nullptr;      // empty: false
    void (*castSpell)(int32_t spell) = nullptr;
    // Weapon abilities: the current weapon's primary or secondary one, an ability's icon and name,
    // the chosen one, and choosing.
    int32_t (*currentWeaponAbility)(bool primary) = nullptr;       // empty: 0
    int32_t (*weaponAbilityIconArt)(int32_t ability) = nullptr;    // empty: -1
    int32_t (*weaponAbilityNameCliloc)(int32_t ability) = nullptr; // empty: 0
    int32_t (*selectedWeaponAbility)() = nullptr;                  // empty: 0
    void (*selectWeaponAbility)(int32_t ability) = nullptr;
};
UiWindowsHooks& TheUiWindowsHooks();

// The gump an overhead text is anchored to, or null.
Gump* BarkAnchorGump(const Gump* bark);
// Its lifetime has run out at the tick (an object-information label only with its expiry flag).
bool BarkHasExpired(const Gump* bark, uint32_t now);
// Whether it follows another text of its object's chain, and the next one of the chain.
bool BarkFollowsAnotherBark(const Gump* bark);
Gump* NextBark(const Gump* bark);
// Over its owner object again.
void RepositionBark(Gump* bark);
void RestackBark(Gump* bark);
// True for an object-information label; else whether its owner is a mobile or a corpse.
bool IsBarkOwnerSelectable(const Gump* bark);

void UpdateDamageNumbersPosition(Gump* numbers);
void PlaceDamageNumbersOverMobile(Gump* numbers);

// The minimap's step of the window list's update: its tick and the player's blink.
void UpdateRadar(Gump* radar);

// The four bar parts keep a party bar on screen when it moves.
bool StatusHasBarParts(const Gump* status);
Point StatusBarPartPosition(const Gump* status, int part);
void RedrawStatusGump(Gump* status, bool name, bool hits, bool mana, bool stamina);
void MoveStatusToPartySlot(Gump* status);

// The window raised along with a vendor window, or null.
Gump* ShopCompanion(const Gump* shop);

// A new menu bar (it sets TheMenuBarGump), or null when there is none to make.
Gump* MakeMenuBar();

void OptionsHuePicked(int32_t hue);
void OptionsScrollStep(int32_t id, Gump* bar);
void OptionsSetScrollFromBar(int32_t position, int32_t range, Gump* bar);

int32_t SpellIconArt(int32_t spell);
int32_t SpellIconTooltip(int32_t spell);
bool SpellIconFlagged(int32_t spell);
void CastSpellFromIcon(int32_t spell);
int32_t CurrentWeaponAbility(bool primary);
int32_t WeaponAbilityIconArt(int32_t ability);
int32_t WeaponAbilityName(int32_t ability);
int32_t ChosenWeaponAbility();
void ChooseWeaponAbility(int32_t ability);

// The hover item-properties window, as the window list drives it.
namespace ItemProps {
void Hide();
void Tick();
} // namespace ItemProps
