/*
 * Passes requests from the world model to the game windows through one shared table of function
 * pointers, so that the model can call window code without depending on it. A wrapper looks up its
 * pointer at the moment of the call, so installing or replacing a hook takes effect from the next
 * call. Where a hook is unset, actions are skipped and questions get a neutral answer: false, 0,
 * null or an empty handle. Results and arguments otherwise pass through unchanged.
 */
#include "world/window_hooks.h"

// The table is built on the first call, so code that runs during static initialisation can already
// fill it. It is handed out by reference: whoever installs a hook writes into the same table the
// wrappers read.
WorldWindowHooks& TheWorldWindowHooks() {
    static WorldWindowHooks hooks;
    return hooks;
}

bool IsSpellbookWindow(const Gump* window) {
    // The pointer is copied into a local, so the null test and the call use the same value.
    auto hook = TheWorldWindowHooks().isSpellbookWindow;
    return hook != nullptr && hook(window);
}

bool IsBulletinBoardWindow(const Gump* window) {
    auto hook = TheWorldWindowHooks().isBulletinBoardWindow;
    return hook != nullptr && hook(window);
}

bool IsContainerWindow(const Gump* window) {
    auto hook = TheWorldWindowHooks().isContainerWindow;
    return hook != nullptr && hook(window);
}

void PlaceItemInContainerWindow(Gump* window, DynamicObject* item) {
    if (auto hook = TheWorldWindowHooks().placeItemInContainerWindow) {
        hook(window, item);
    }
}

void RebuildSpellbookWindow(Gump* window) {
    if (auto hook = TheWorldWindowHooks().rebuildSpellbookWindow) {
        hook(window);
    }
}

void InvalidateItemInContainerWindows(const Container* container, const DynamicObject* item) {
    if (auto hook = TheWorldWindowHooks().invalidateItemInContainerWindows) {
        hook(container, item);
    }
}

void DestroyContainerWindow(Gump* window) {
    if (auto hook = TheWorldWindowHooks().destroyContainerWindow) {
        hook(window);
    }
}

void InvalidatePaperdollsOf(const Mobile* mobile) {
    if (auto hook = TheWorldWindowHooks().invalidatePaperdollsOf) {
        hook(mobile);
    }
}

void RebuildRadar() {
    if (auto hook = TheWorldWindowHooks().rebuildRadar) {
        hook();
    }
}

void RefreshVendorStock(const DynamicObject* vendor, uint32_t itemSerial) {
    if (auto hook = TheWorldWindowHooks().refreshVendorStock) {
        hook(vendor, itemSerial);
    }
}

bool IsPartyMember(uint32_t serial) {
    auto hook = TheWorldWindowHooks().isPartyMember;
    return hook != nullptr && hook(serial);
}

uint32_t TradeWindowContainerSerial(const Gump* tradeWindow) {
    auto hook = TheWorldWindowHooks().tradeWindowContainerSerial;
    // A caller cannot tell an unset hook from a hook that answered 0.
    return hook != nullptr ? hook(tradeWindow) : 0;
}

Weak<Gump> CreateOverheadText(StaticObject* object, const char16_t* text, uint16_t hue, uint16_t font,
                              uint32_t value, bool keep) {
    auto hook = TheWorldWindowHooks().createOverheadText;
    // With no hook the caller gets a default handle, so it must be ready for a text that was never
    // created.
    return hook != nullptr ? hook(object, text, hue, font, value, keep) : Weak<Gump>();
}

uint32_t OverheadTextValue(const Gump* text) {
    auto hook = TheWorldWindowHooks().overheadTextValue;
    return hook != nullptr ? hook(text) : 0;
}

void DeleteOverheadText(Gump* text) {
    if (auto hook = TheWorldWindowHooks().deleteOverheadText) {
        hook(text);
    }
}

bool ReadOverheadText(const Gump* text, OverheadTextContent& content) {
    auto hook = TheWorldWindowHooks().readOverheadText;
    // The window is tested here as well as the hook, so a null text answers false without reaching
    // the hook. In both cases content keeps whatever the caller had put in it.
    return hook != nullptr && text != nullptr && hook(text, content);
}

void SetOverheadTextTiming(Gump* text, uint32_t createdTick, uint32_t lifetime) {
    if (auto hook = TheWorldWindowHooks().setOverheadTextTiming) {
        hook(text, createdTick, lifetime);
    }
}

void RestackOverheadTexts(StaticObject* object) {
    if (auto hook = TheWorldWindowHooks().restackOverheadTexts) {
        hook(object);
    }
}

int32_t GetSpellbookType(uint16_t graphic) {
    auto hook = TheWorldWindowHooks().spellbookType;
    return hook != nullptr ? hook(graphic) : 0;
}

Container* CreateSpellbookObject(uint32_t serial, uint16_t graphic, int8_t increment) {
    auto hook = TheWorldWindowHooks().createSpellbook;
    return hook != nullptr ? hook(serial, graphic, increment) : nullptr;
}

void CreateDragWindow() {
    if (auto hook = TheWorldWindowHooks().createDragWindow) {
        hook();
    }
}

void FollowPointerWithAmountWindow(Gump* window) {
    if (auto hook = TheWorldWindowHooks().followPointerWithAmountWindow) {
        hook(window);
    }
}

void CloseBankBoxWindow() {
    if (auto hook = TheWorldWindowHooks().closeBankBoxWindow) {
        hook();
    }
}

void CloseUnreachableContainerWindows() {
    if (auto hook = TheWorldWindowHooks().closeUnreachableContainerWindows) {
        hook();
    }
}
