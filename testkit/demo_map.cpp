/*
 * Places the demo map near the player and answers two packets about it: using the map returns its
 * picture and size, and asking to edit flips the editing state. That state belongs to the caller,
 * who must pass the same flag each time.
 */
#include "testkit/demo_map.h"

#include "testkit/demo_packet_reads.h"
#include "testkit/server_protocol.h"
#include "testkit/world_packets.h"

namespace testkit {

namespace {

constexpr int16_t OffsetX = -3, OffsetY = 3;
constexpr uint16_t WorldPictureArt = 5021;
constexpr uint16_t MapWidth = 240, MapHeight = 180;
constexpr uint8_t AskToEdit = 6, EditingAnswer = 7;

} // namespace

std::vector<uint8_t> DemoMapArrival(uint16_t x, uint16_t y) {
    // The sums are computed as int, and the braces accept them only with the cast: (100, 100)
    // becomes (97, 103).
    return WorldItemPacket({.serial = DemoMapSerial,
                            .graphic = DemoMapGraphic,
                            .x = static_cast<uint16_t>(x + OffsetX),
                            .y = static_cast<uint16_t>(y + OffsetY)});
}

std::vector<std::vector<uint8_t>> DemoMapAnswer(const std::vector<uint8_t>& packet, bool& editing) {
    // The serial's top bit is ignored, so a use request matches with or without it.
    if (packet.size() >= 5 && packet[0] == 0x06 && (ReadU32(packet, 1) & 0x7FFFFFFFu) == DemoMapSerial) {
        ServerPayload details;
        details.U32(DemoMapSerial).U16(WorldPictureArt).U16(0).U16(0).U16(5120).U16(4096);
        details.U16(MapWidth).U16(MapHeight);
        return {MakeServerPacket(0x90, details.Bytes())};
    }
    if (packet.size() >= 11 && packet[0] == 0x56 && ReadU32(packet, 1) == DemoMapSerial &&
        packet[5] == AskToEdit) {
        // From false, the first request answers 1 and the next 0.
        editing = !editing;
        ServerPayload answer;
        answer.U32(DemoMapSerial).U8(EditingAnswer).U8(editing ? 1 : 0).U16(0).U16(0);
        return {MakeServerPacket(0x56, answer.Bytes())};
    }
    return {};
}

} // namespace testkit
