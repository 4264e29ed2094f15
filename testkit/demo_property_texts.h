#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace testkit {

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
