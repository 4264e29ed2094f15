/*
 * Answers a tip request from a fixed table, stepping on from the tip number the client sends, so
 * no place is kept between requests.
 */
#include "testkit/demo_tips.h"

#include "testkit/server_protocol.h"
#include "testkit/world_packets.h"

#include <array>
#include <string_view>

namespace testkit {

namespace {

constexpr std::array<std::string_view, DemoTipCount> DemoTips = {
    "The < ? > button of the menu bar opens the help: it lists every topic, and its search finds topics "
    "by any word.",
    "Hold the right mouse button to walk toward the pointer; the farther the pointer, the faster you go.",
    "A double click on your backpack's spellbook lists your spells; a double click on a spell casts it.",
};
constexpr size_t TipRequestLength = 4;
constexpr uint8_t NextTip = 1;

} // namespace

std::optional<std::vector<uint8_t>> DemoTipAnswer(const std::vector<uint8_t>& request) {
    if (request.size() < TipRequestLength || request[0] != 0xA7) {
        return std::nullopt;
    }
    const uint32_t last = static_cast<uint32_t>(request[1] << 8 | request[2]);
    // Tips run from 1 to the count and go round at both ends; a number from elsewhere starts again.
    const uint32_t shown = last >= 1 && last <= DemoTipCount ? last : (request[3] == NextTip ? 0 : 1);
    // With three tips, the next after 3 is 3 % 3 + 1 = 1 and the one before 1 is (1 + 3 - 2) % 3 +
    // 1 = 3. Adding the count first keeps the unsigned subtraction from going below zero. An
    // unknown number leads to tip 1 going forward and to tip 3 going back.
    const uint32_t number =
        request[3] == NextTip ? shown % DemoTipCount + 1 : (shown + DemoTipCount - 2) % DemoTipCount + 1;
    const std::string_view text = DemoTips[number - 1];
    ServerPayload tip;
    tip.U8(0).U32(number).U16(static_cast<uint32_t>(text.size())).Text(text, text.size());
    return MakeServerPacket(0xA6, tip.Bytes());
}

} // namespace testkit
