/*
 * Forwards the window list's calls to function pointers kept in one static table. Each wrapper
 * copies its pointer into a local, tests it and then calls it; with an empty pointer the void
 * wrappers do nothing and the others return a fixed fallback value. Arguments pass through
 * unchecked, so a null gump or an odd number reaches the hook as it was given.
 */
#include "ui/windows_hooks.h"

// The table is built on the first call, so it exists however early something asks for it. Callers
// get a reference to the table itself, and a pointer changed through it takes effect at the next
// wrapper call.
UiWindowsHooks& TheUiWindowsHooks() {
    static UiWindowsHooks hooks;
    return hooks;
}

Gump* BarkAnchorGump(const Gump* bark) {
    auto hook = TheUiWindowsHooks().barkAnchorGump;
    return hook != nullptr ? hook(bark) : nullptr;
}

// Without a hook the && stops before the call, so a text then never counts as expired.
bool BarkHasExpired(const Gump* bark, uint32_t now) {
    auto hook = TheUiWindowsHooks().barkHasExpired;
    return hook != nullptr && hook(bark, now);
}

bool BarkFollowsAnotherBark(const Gump* bark) {
    auto hook = TheUiWindowsHooks().barkFollowsAnotherBark;
    return hook != nullptr && hook(bark);
}

// An empty hook answers null, so a walk along the chain ends at its first text.
Gump* NextBark(const Gump* bark) {
    auto hook = TheUiWindowsHooks().nextBark;
    return hook != nullptr ? hook(bark) : nullptr;
}

void RepositionBark(Gump* bark) {
    if (auto hook = TheUiWindowsHooks().repositionBark) {
        hook(bark);
    }
}

void RestackBark(Gump* bark) {
    if (auto hook = TheUiWindowsHooks().restackBark) {
        hook(bark);
    }
}

bool IsBarkOwnerSelectable(const Gump* bark) {
    auto hook = TheUiWindowsHooks().isBarkOwnerSelectable;
    return hook != nullptr && hook(bark);
}

void UpdateDamageNumbersPosition(Gump* numbers) {
    if (auto hook = TheUiWindowsHooks().updateDamageNumbersPosition) {
        hook(numbers);
    }
}

void PlaceDamageNumbersOverMobile(Gump* numbers) {
    if (auto hook = TheUiWindowsHooks().placeDamageNumbersOverMobile) {
        hook(numbers);
    }
}

void UpdateRadar(Gump* radar) {
    if (auto hook = TheUiWindowsHooks().updateRadar) {
        hook(radar);
    }
}

bool StatusHasBarParts(const Gump* status) {
    auto hook = TheUiWindowsHooks().statusHasBarParts;
    return hook != nullptr && hook(status);
}

// The fallback (0, 0) can't be told from a real position by its value; with StatusHasBarParts also
// unfilled, that one answers false and is the thing to ask first.
Point StatusBarPartPosition(const Gump* status, int part) {
    auto hook = TheUiWindowsHooks().statusBarPartPosition;
    return hook != nullptr ? hook(status, part) : Point{};
}

void RedrawStatusGump(Gump* status, bool name, bool hits, bool mana, bool stamina) {
    if (auto hook = TheUiWindowsHooks().redrawStatusGump) {
        hook(status, name, hits, mana, stamina);
    }
}

void MoveStatusToPartySlot(Gump* status) {
    if (auto hook = TheUiWindowsHooks().moveStatusToPartySlot) {
        hook(status);
    }
}

Gump* ShopCompanion(const Gump* shop) {
    auto hook = TheUiWindowsHooks().shopCompanion;
    return hook != nullptr ? hook(shop) : nullptr;
}

Gump* MakeMenuBar() {
    auto hook = TheUiWindowsHooks().makeMenuBar;
    return hook != nullptr ? hook() : nullptr;
}

void ItemProps::Hide() {
    if (auto hook = TheUiWindowsHooks().hideItemProps) {
        hook();
    }
}

void ItemProps::Tick() {
    if (auto hook = TheUiWindowsHooks().tickItemProps) {
        hook();
    }
}

// A cancelled pick comes through here as -1 like any hue, so the hook has to tell the two apart.
void OptionsHuePicked(int32_t hue) {
    if (auto hook = TheUiWindowsHooks().optionsHuePicked) {
        hook(hue);
    }
}

void OptionsScrollStep(int32_t id, Gump* bar) {
    if (auto hook = TheUiWindowsHooks().optionsScrollStep) {
        hook(id, bar);
    }
}

void OptionsSetScrollFromBar(int32_t position, int32_t range, Gump* bar) {
    if (auto hook = TheUiWindowsHooks().optionsSetScrollFromBar) {
        hook(position, range, bar);
    }
}

// The fallback is -1 here but 0 for the tooltip below, so callers need a different test for each.
int32_t SpellIconArt(int32_t spell) {
    auto hook = TheUiWindowsHooks().spellIconArt;
    return hook != nullptr ? hook(spell) : -1;
}

// Fed by the spellNameCliloc hook; the wrapper and its hook differ in name, so filling that one
// sets the tooltip.
int32_t SpellIconTooltip(int32_t spell) {
    auto hook = TheUiWindowsHooks().spellNameCliloc;
    return hook != nullptr ? hook(spell) : 0;
}

bool SpellIconFlagged(int32_t spell) {
    auto hook = TheUiWindowsHooks().spellIconFlag;
    return hook != nullptr && hook(spell);
}

void CastSpellFromIcon(int32_t spell) {
    if (auto hook = TheUiWindowsHooks().castSpell) {
        hook(spell);
    }
}

int32_t CurrentWeaponAbility(bool primary) {
    auto hook = TheUiWindowsHooks().currentWeaponAbility;
    return hook != nullptr ? hook(primary) : 0;
}

int32_t WeaponAbilityIconArt(int32_t ability) {
    auto hook = TheUiWindowsHooks().weaponAbilityIconArt;
    return hook != nullptr ? hook(ability) : -1;
}

int32_t WeaponAbilityName(int32_t ability) {
    auto hook = TheUiWindowsHooks().weaponAbilityNameCliloc;
    return hook != nullptr ? hook(ability) : 0;
}

// Reads the selectedWeaponAbility hook, while ChooseWeaponAbility calls selectWeaponAbility.
// Nothing is stored here, so a choice shows up in this answer only through whatever state the two
// hooks share.
int32_t ChosenWeaponAbility() {
    auto hook = TheUiWindowsHooks().selectedWeaponAbility;
    return hook != nullptr ? hook() : 0;
}

void ChooseWeaponAbility(int32_t ability) {
    if (auto hook = TheUiWindowsHooks().selectWeaponAbility) {
        hook(ability);
    }
}
