#pragma once

#include "core/live_objects.h"

#include <array>
#include <cstdint>
#include <string>

class Container;
class DynamicObject;
class Gump;
class Mobile;
class StaticObject;

// What an overhead text window shows, read back so that the text can be shown again later.
struct OverheadTextContent {
    bool unicode = false;
    std::string text;
    std::u16string unicodeText;
    std::array<char, 4> language{};
    uint16_t hue = 0;
    uint16_t font = 0;
    // The window's creation tick and its lifetime in milliseconds.
    uint32_t createdTick = 0;
    uint32_t lifetime = 0;
};

// What the world model asks of the game windows that show its objects. The windows fill these at
// start-up; an empty hook does nothing (or answers the value named beside it), which is what the
// world model's own tests see.
struct WorldWindowHooks {
    bool (*isSpellbookWindow)(const Gump* window) = nullptr;     // empty: false
    bool (*isBulletinBoardWindow)(const Gump* window) = nullptr; // empty: false
    bool (*isContainerWindow)(const Gump* window) = nullptr;     // empty: false
    void (*placeItemInContainerWindow)(Gump* window, DynamicObject* item) = nullptr;
    void (*rebuildSpellbookWindow)(Gump* window) = nullptr;
    void (*invalidateItemInContainerWindows)(const Container* container, const DynamicObject* item) = nullptr;
    void (*destroyContainerWindow)(Gump* window) = nullptr;

    void (*invalidatePaperdollsOf)(const Mobile* mobile) = nullptr;
    void (*rebuildRadar)() = nullptr;
    void (*refreshVendorStock)(const DynamicObject* vendor, uint32_t itemSerial) = nullptr;
    bool (*isPartyMember)(uint32_t serial) = nullptr;                          // empty: false
    uint32_t (*tradeWindowContainerSerial)(const Gump* tradeWindow) = nullptr; // empty: 0

    Weak<Gump> (*createOverheadText)(StaticObject* object, const char16_t* text, uint16_t hue, uint16_t font,
                                     uint32_t value, bool keep) = nullptr; // empty: none
    uint32_t (*overheadTextValue)(const Gump* text) = nullptr;             // empty: 0
    void (*deleteOverheadText)(Gump* text) = nullptr;
    bool (*readOverheadText)(const Gump* text, OverheadTextContent& content) = nullptr; // empty: false
    void (*setOverheadTextTiming)(Gump* text, uint32_t createdTick, uint32_t lifetime) = nullptr;
    void (*restackOverheadTexts)(StaticObject* object) = nullptr;

    int32_t (*spellbookType)(uint16_t graphic) = nullptr; // empty: 0
    Container* (*createSpellbook)(uint32_t serial, uint16_t graphic,
                                  int8_t increment) = nullptr; // empty: none
    void (*createDragWindow)() = nullptr;
    void (*followPointerWithAmountWindow)(Gump* window) = nullptr;

    // The open window of the player's bank box, and container windows out of the player's reach.
    void (*closeBankBoxWindow)() = nullptr;
    void (*closeUnreachableContainerWindows)() = nullptr;
};
WorldWindowHooks& TheWorldWindowHooks();

// The kind of window a container keeps open on itself.
bool IsSpellbookWindow(const Gump* window);
bool IsBulletinBoardWindow(const Gump* window);
bool IsContainerWindow(const Gump* window);
void PlaceItemInContainerWindow(Gump* window, DynamicObject* item);
void RebuildSpellbookWindow(Gump* window);
// Every container window of the container redraws where the item was shown.
void InvalidateItemInContainerWindows(const Container* container, const DynamicObject* item);
// Destroys a container's window, clearing its parent's reference to it.
void DestroyContainerWindow(Gump* window);

// Every paperdoll window of the mobile redraws after an equipment change.
void InvalidatePaperdollsOf(const Mobile* mobile);
// The minimap rebuilds around the player when it is open.
void RebuildRadar();
// Every vendor window of the vendor lowers its quantities to the stock for the serial and redraws.
void RefreshVendorStock(const DynamicObject* vendor, uint32_t itemSerial);
// Whether the serial is one of the party's members.
bool IsPartyMember(uint32_t serial);
// The serial of the container a secure-trade window trades from.
uint32_t TradeWindowContainerSerial(const Gump* tradeWindow);

// The overhead text windows of world objects. value is what the text answers for its object
// serial; texts with value 0 are the object's to remove.
Weak<Gump> CreateOverheadText(StaticObject* object, const char16_t* text, uint16_t hue, uint16_t font,
                              uint32_t value, bool keep);
uint32_t OverheadTextValue(const Gump* text);
void DeleteOverheadText(Gump* text);
// Reads what a text window shows; false when it cannot tell.
bool ReadOverheadText(const Gump* text, OverheadTextContent& content);
// Gives a text window the creation tick and lifetime of the text it shows again.
void SetOverheadTextTiming(Gump* text, uint32_t createdTick, uint32_t lifetime);
// The object's overhead texts move with it and stack again above it.
void RestackOverheadTexts(StaticObject* object);

// The kind of spellbook a graphic shows, 0 for none.
int32_t GetSpellbookType(uint16_t graphic);
// A new spellbook object, linked into the server object list; null when there is none to make.
Container* CreateSpellbookObject(uint32_t serial, uint16_t graphic, int8_t increment);
// The window that follows the pointer with the lifted item; it reads the world model's
// LiftedItemState and becomes the dragged-object window.
void CreateDragWindow();
// The amount window a lift opened follows the pointer by its centre until the button is released.
void FollowPointerWithAmountWindow(Gump* window);

// Closes the open bank-box window.
void CloseBankBoxWindow();
// Closes every container window whose container the player can no longer reach.
void CloseUnreachableContainerWindows();
