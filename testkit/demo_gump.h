#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testkit {

inline constexpr uint32_t DemoGumpSerial = 0x00D3E301;
inline constexpr uint32_t DemoGumpType = 0x0000D3E0;

// The 0xB0 packet of the demo world's one server-described window: every element kind over two
// pages.
std::vector<uint8_t> DemoGumpPacket();
// The system message that answers a 0xB1 reply; empty when the packet is not a reply to the demo
// window.
std::u16string DemoGumpAnswer(const std::vector<uint8_t>& reply);

} // namespace testkit
