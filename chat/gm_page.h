#pragma once

#include "net/packet_handler.h"
#include "world/help_page_mark.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class PacketReader;

// The staff help queue: the server hands a staff client one help page at a time (0xC3) and tells it
// how many wait (0xCB); the page shows in a text view whose right-click menu runs staff commands and
// resolves the page.

inline constexpr uint32_t NoPage = 0xFFFFFFFFu;
inline constexpr uint32_t OfflineCustomer = 0xFFFFFFFFu;
// The names are kept in buffers of 30 and 68 bytes with their NULs.
inline constexpr size_t CustomerNameLength = 29;
inline constexpr size_t ShardNameLength = 67;

struct GmPageRecord {
    uint32_t callNumber = NoPage;
    uint32_t customerValueA = 0;
    uint32_t customerValueB = 0;
    uint32_t customerSerial = OfflineCustomer;
    std::string customerName;
    std::string shardName;
    uint32_t callTime = 0;
    uint16_t facet = 0;
    uint32_t x = 0, y = 0;
    int32_t z = 0;
    uint32_t volume = 0;
    uint32_t rank = 0;
    uint32_t pageType = 0;
    bool local = false;
    std::string language;
    std::u16string text;
};

// 0xC3's fields; names longer than their buffers are cut, a negative length reads as 0, and nothing
// is read past the packet. None when the packet ends before the page text's length.
std::optional<GmPageRecord> ReadGmPage(PacketReader& packet);
// "1h 2m 5s" and the like.
std::string FormatCallTime(uint32_t seconds);
// The page as the view shows it; the names and the text are escaped, so a page holds no markup.
std::u16string BuildGmPageText(const GmPageRecord& page);

// The last page, kept after its view is gone.
const GmPageRecord& TheGmPageRecord();
// The staff menu's command ids.
enum GmMenuId : int32_t {
    GmMenuClose = 1,
    GmMenuJail = 3,
    GmMenuTransfer = 5,
    GmMenuFindPlayer = 20,
    GmMenuGotoScene = 21,
    GmMenuFirstResolution = 23, // Valid Counselor Call (code 0) to Unreachable Corpse (code 12)
    GmMenuLastResolution = 35,
    GmMenuEscalate = 37,
    GmMenuSeeSkills = 38,
    GmMenuFollow = 39,
    GmMenuStopFollow = 40,
};
// Opens the staff menu at a point of the screen.
void ShowGmPageMenu(int32_t x, int32_t y);
// What a chosen id does.
void RunGmMenuChoice(int32_t id);

// The escalation's OK: 0x12 type 0xEF with the code and the text, and the page view goes.
void SendEscalation(int32_t code, std::u16string_view text);

// A fresh queue state, as at program start (tests).
void ResetGmPages();
