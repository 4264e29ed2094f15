#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace testkit {

// The demo world describes its things with property lists and offers context menus for the dog
// and the vendor.

// The revision notices (0xDC) the server sends as the player arrives: one per described object.
std::vector<std::vector<uint8_t>> DemoPropertyRevisions();
// The lists (0xD6) that answer a client's property request, the batched 0xD6 or the single
// 0xBF/0x10; nothing for other packets or objects the demo does not describe.
std::vector<std::vector<uint8_t>> DemoPropertyAnswers(const std::vector<uint8_t>& packet);
// The menu (0xBF/0x14) for a menu request (0xBF/0x13) on the dog or the vendor, and a system line
// (0xAE) for a chosen entry (0xBF/0x15); nothing else.
std::vector<std::vector<uint8_t>> DemoContextMenuAnswers(const std::vector<uint8_t>& packet);
// The texts the lists and menus show: "~1_NOTHING~" (a line that is its argument), "~1_val~: ~2_val~",
// a stack's title, and the menu entries (numbers the server sends; shown as 3000000 + number).
inline constexpr uint32_t DemoPlainLineText = 1042971;
// The same for a line below the title: a list holds each text id once.
inline constexpr uint32_t DemoNoteLineText = 1070722;
inline constexpr uint32_t DemoNamedValueText = 1060658;
inline constexpr uint32_t DemoStackTitleText = 1050039;
inline constexpr uint16_t DemoFollowText = 6111;
inline constexpr uint16_t DemoStayText = 6112;
inline constexpr uint16_t DemoBuyText = 6103;
inline constexpr uint16_t DemoSellText = 6104;
void AddDemoPropertyStrings(std::map<int32_t, std::string>& strings);

} // namespace testkit
