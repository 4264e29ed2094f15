/*
 * Matches a packet against three requests by first byte, length and, for two of them, the player's
 * serial, and turns a match into a single server packet. Only the war request changes state,
 * through warMode.
 */
#include "testkit/demo_paperdoll_answers.h"

#include "testkit/demo_packet_reads.h"
#include "testkit/demo_speech.h"
#include "testkit/server_protocol.h"

namespace testkit {

namespace {

constexpr uint16_t GuildCommand = 40;
// The server-described window number the deeds button answers as, and its one button.
constexpr uint32_t DeedsWindow = 461;
constexpr size_t WarRequestLength = 5, GuildRequestLength = 9, DeedsReplyLength = 23;

} // namespace

std::vector<std::vector<uint8_t>> DemoPaperdollAnswers(const std::vector<uint8_t>& packet,
                                                       uint32_t playerSerial, bool& warMode) {
    // The length test comes first, so packet[0] is not read from an empty packet.
    if (packet.size() >= WarRequestLength && packet[0] == 0x72) {
        // A nonzero byte of whatever value counts as war, and the answer carries 1 for it.
        warMode = packet[1] != 0;
        return {MakeServerPacket(0x72, {static_cast<uint8_t>(warMode ? 1 : 0), 0, 0x32, 0})};
    }
    if (packet.size() >= GuildRequestLength && packet[0] == 0xD7 && ReadU32(packet, 3) == playerSerial &&
        (packet[7] << 8 | packet[8]) == GuildCommand) {
        return {DemoSystemLine(u"You are not in a guild.")};
    }
    if (packet.size() >= DeedsReplyLength && packet[0] == 0xB1 && ReadU32(packet, 3) == playerSerial &&
        ReadU32(packet, 7) == DeedsWindow) {
        return {DemoSystemLine(u"Thy deeds in the demo world are yet to be told.")};
    }
    return {};
}

} // namespace testkit
