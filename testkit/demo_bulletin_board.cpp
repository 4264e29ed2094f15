/*
 * Plays the server for one notice board with a fixed set of notices. DemoBoardArrival places the
 * board in the world; DemoBoardAnswer then reacts to client packets, sending the window and its
 * message items when the board is used, and a summary or body when one is asked for by serial. The
 * item serials sent with the window are the ones FindNotice later looks up, so both steps draw on
 * the same Notices list.
 */
#include "testkit/demo_bulletin_board.h"

#include "testkit/demo_packet_reads.h"
#include "testkit/server_protocol.h"
#include "testkit/world_packets.h"

#include <string>

namespace testkit {

namespace {

constexpr int16_t OffsetX = -2, OffsetY = -3;
constexpr uint16_t MessageGraphic = 0x0EB0;
constexpr uint8_t AskBody = 3, AskSummary = 4;

struct Notice {
    uint32_t serial;
    // 0 for a notice that starts a thread, otherwise the serial of the notice it replies to.
    uint32_t parent;
    const char* poster;
    const char* subject;
    const char* time;
    std::vector<std::string> body;
};

const std::vector<Notice>& Notices() {
    // Built on the first call and kept from then on, so the pointers FindNotice returns stay
    // valid.
    static const std::vector<Notice> notices{
        {0x40002082u,
         0,
         "Mayor",
         "Market day",
         "Day 3, 9:00",
         {"The market opens at dawn.", "Bring your own scales."}},
        {0x40002083u, 0x40002082u, "Baker", "Bread", "Day 3, 9:40", {"Fresh loaves at my stall."}},
        {0x40002084u,
         0,
         "Guard",
         "Lost key",
         "Day 4, 18:15",
         {"A brass key was found by the well.", "", "Ask at the gate."}},
    };
    return notices;
}

// A text behind its length byte, which counts the NUL after it.
void CountedText(ServerPayload& payload, const std::string& text) {
    // "Mayor" is sent as 6 and then a 6 byte field; the count is one byte, so a text must stay
    // below 255 characters.
    payload.U8(static_cast<uint32_t>(text.size() + 1)).Text(text, text.size() + 1);
}

const Notice* FindNotice(uint32_t serial) {
    for (const Notice& notice : Notices()) {
        if (notice.serial == serial) {
            return &notice;
        }
    }
    return nullptr;
}

std::vector<uint8_t> Summary(const Notice& notice) {
    ServerPayload summary;
    summary.U8(1).U32(DemoBoardSerial).U32(notice.serial).U32(notice.parent);
    CountedText(summary, notice.poster);
    CountedText(summary, notice.subject);
    CountedText(summary, notice.time);
    return MakeServerPacket(0x71, summary.Bytes());
}

std::vector<uint8_t> Body(const Notice& notice) {
    ServerPayload body;
    body.U8(2).U32(DemoBoardSerial).U32(notice.serial);
    CountedText(body, notice.poster);
    CountedText(body, notice.subject);
    CountedText(body, notice.time);
    body.U16(0).U16(0).U8(0).U8(static_cast<uint32_t>(notice.body.size()));
    for (const std::string& line : notice.body) {
        CountedText(body, line);
    }
    return MakeServerPacket(0x71, body.Bytes());
}

} // namespace

std::vector<uint8_t> DemoBoardArrival(uint16_t x, uint16_t y) {
    // x must be at least 2 and y at least 3, or the casts wrap.
    return WorldItemPacket({.serial = DemoBoardSerial,
                            .graphic = DemoBoardGraphic,
                            .x = static_cast<uint16_t>(x + OffsetX),
                            .y = static_cast<uint16_t>(y + OffsetY)});
}

std::vector<std::vector<uint8_t>> DemoBoardAnswer(const std::vector<uint8_t>& packet) {
    // The top bit of the serial is masked off, so 0xC0002081 also counts as the board.
    if (packet.size() >= 5 && packet[0] == 0x06 && (ReadU32(packet, 1) & 0x7FFFFFFFu) == DemoBoardSerial) {
        ServerPayload open;
        open.U8(0).U32(DemoBoardSerial).Text("Town notices", 30);
        std::vector<ContainedItem> contents;
        uint16_t x = 20;
        for (const Notice& notice : Notices()) {
            contents.push_back({notice.serial, MessageGraphic, 0, 1, x, 30, DemoBoardSerial, 0});
            x += 10;
        }
        // The window first: messages put into an open board ask for their summaries.
        return {MakeServerPacket(0x71, open.Bytes()), ContainerContentsPacket(contents)};
    }
    // Twelve bytes reach the end of the notice serial: the request kind is at 3, the board at 4
    // and the notice at 8.
    if (packet.size() >= 12 && packet[0] == 0x71 && ReadU32(packet, 4) == DemoBoardSerial) {
        const Notice* notice = FindNotice(ReadU32(packet, 8));
        if (notice != nullptr && packet[3] == AskSummary) {
            return {Summary(*notice)};
        }
        if (notice != nullptr && packet[3] == AskBody) {
            return {Body(*notice)};
        }
    }
    return {};
}

} // namespace testkit
