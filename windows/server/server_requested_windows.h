#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class DynamicObject;
class Gump;
class MapItem;
class Mobile;
class WorldObject;

// What the server's window, trade and shop packets ask of the game windows. Every text reaches
// these already cut to its packet field; none is ever used as a format.

struct MenuChoice {
    uint16_t graphic = 0;
    uint16_t hue = 0;
    std::string text;
};

// A menu of pictures, linked at the top level.
void OpenObjectPickerMenu(const std::string& title, uint32_t serial, uint16_t menuId,
                          std::span<const MenuChoice> choices);
// A menu of texts, linked at the top level as the modal window.
void OpenQuestionMenu(const std::string& title, uint32_t serial, uint16_t menuId,
                      std::span<const MenuChoice> choices);

// The server-request hue picker, centred in the game area; value travels back in the answer.
void OpenServerHuePicker(uint32_t serial, uint16_t value, uint16_t previewGraphic);

struct TextEntryRequest {
    uint32_t serial = 0;
    uint16_t parentId = 0;
    std::string title;
    uint8_t cancelFlag = 0;
    uint8_t style = 0;
    uint32_t maximum = 0;
    std::string description;
};
// A text entry the server asks for; it answers with 0xAC.
void OpenTextEntry(const TextEntryRequest& request);

// A window the server describes by a layout text and its lines.
void OpenServerGump(int32_t x, int32_t y, const std::string& layout, std::span<const std::u16string> lines,
                    uint32_t serial, uint32_t typeId);

// A sign of the object (or none), linked at the top level.
void OpenSignWindow(int32_t x, int32_t y, uint16_t artId, const std::string& text, WorldObject* object);

// A tip or notice window of wrapped lines; tip is set for a tip, clear for a notice. outside moves it
// just outside the game view.
void OpenTipsWindow(int32_t x, int32_t y, std::span<const std::string> lines, bool tip, bool outside);
// Whether the next paperdoll was asked to open just outside the game view; the request is taken.
void RequestNextPaperdollOutside();
bool TakePaperdollOutsideRequest();
// The paperdoll window's further flag.
void SetPaperdollFlags(Gump* paperdoll, uint32_t flags);

// The course map window of a map item; the six values are the world rectangle and the size.
void OpenCourseWindow(uint16_t artId, MapItem* map, const std::array<uint16_t, 6>& values);
void RebuildCourseMap(Gump* window);
// Pin editing of the map window and its map area, with its edit button's art.
void SetCoursePinEditing(Gump* window, bool editing);

// The book window of the book, or a new one. headerForm is 1 for the fixed header, 2 for the counted.
void UpdateBookHeader(Gump* window, const std::string& title, const std::string& author);
void OpenBookWindow(DynamicObject* book, const std::string& title, const std::string& author,
                    uint16_t pageCount, uint8_t writable, uint8_t secondFlag, int32_t headerForm);
// One page of the book into the window's row for it; lines are at most the page's twenty.
void SetBookPage(Gump* window, uint16_t page, std::span<const std::u16string> lines);

// The bulletin boards and their messages.
void OpenBulletinBoard(DynamicObject* board, const std::string& name);
void AddBulletinMessageLine(Gump* boardWindow, DynamicObject* message, DynamicObject* parent,
                            const std::string& poster, const std::string& subject, const std::string& time);
// The message window answers the board's pending message request, which it clears.
void OpenBulletinMessage(DynamicObject* message, const std::string& poster, const std::string& subject,
                         const std::string& time, std::span<const std::string> body);

// Secure trade.
void OpenTradeWindow(Mobile* partner, uint32_t firstContainer, uint32_t secondContainer,
                     const std::string& name);
void SetTradeChecks(Gump* tradeWindow, bool first, bool second);

struct ShopSaleEntry {
    uint32_t serial = 0;
    uint16_t graphic = 0;
    uint16_t hue = 0;
    uint16_t amount = 0;
    uint16_t price = 0;
    std::string name;
};
// The sell window of a vendor, with its bill window brought to the front.
void OpenShopForSale(Mobile* vendor, std::span<const ShopSaleEntry> items);
// A shop window whose deal went through: its closing mark is cleared and it redraws with its bill.
void ReopenShopWindow(Gump* shopWindow);
// A shop window closed without the sounds and answers of a closing by the player.
void CloseShopWindowQuietly(Gump* shopWindow);

// The text entry waiting for a targeted mobile's name gives up.
void ClearNameReplyInput();
// The top-level window that shows the item: its holder's paperdoll or container window, or null.
Gump* FindOpenPaperdollOrContainer(const DynamicObject* item);
