/*
 * Decodes the server's bulletin board packets and passes the results to the board and message
 * windows. HandleBulletinPacket reads an action byte and picks one of three handlers, which read
 * on from the same reader. Each reads its fields in wire order, reports Malformed if the reader
 * went bad, and only then looks up objects by serial, so a short packet changes no window. An
 * object that can't be found ends the packet quietly as Handled. No state is kept here, so a
 * summary only shows up if its board window is already open.
 */
#include "windows/social/bulletin_board_handlers.h"

#include "net/packet_fields.h"
#include "ui/gump.h"
#include "windows/desktop/window_packet_fields.h"
#include "windows/server/server_requested_windows.h"
#include "world/container.h"
#include "world/object_lookup.h"

#include <span>
#include <string>
#include <vector>

namespace {

constexpr size_t BoardNameLength = 30;
constexpr size_t BoardNameCharacters = 31;
constexpr size_t PosterCharacters = 29;
constexpr size_t SubjectCharacters = 79;
// Matches BulletinMessageGump::ReadLines, the limit for a message being read.
constexpr size_t BulletinBodyLines = 80;

struct BulletinHeader {
    std::string poster;
    std::string subject;
    std::string time;
};

// The three reads must stay in this order, since each text's length byte follows directly after
// the previous text. Nothing is checked here: the caller must test IsBad before using the result.
BulletinHeader ReadBulletinHeader(PacketReader& packet) {
    BulletinHeader header;
    header.poster = CutUtf8(ReadByteCountedText(packet), PosterCharacters);
    header.subject = CutUtf8(ReadByteCountedText(packet), SubjectCharacters);
    header.time = CutUtf8(ReadByteCountedText(packet), SubjectCharacters);
    return header;
}

PacketStatus HandleBoardOpen(PacketReader& packet) {
    const uint32_t boardSerial = packet.ReadUInt32();
    const std::string name = TextOf(packet.ReadBytes(BoardNameLength));
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    DynamicObject* board = FindObjectBySerial(boardSerial);
    if (board == nullptr) {
        return PacketStatus::Handled;
    }
    // A repeated open for the same board raises the existing window and ignores the name just
    // received.
    if (Gump* window = FindWindowOf(GumpKind::BulletinBoardGump, board)) {
        window->BringToFront(false);
        window->ClampToScreen();
        return PacketStatus::Handled;
    }
    OpenBulletinBoard(board, CutText(name, BoardNameCharacters));
    return PacketStatus::Handled;
}

PacketStatus HandleBoardSummary(PacketReader& packet) {
    const uint32_t boardSerial = packet.ReadUInt32();
    const uint32_t messageSerial = packet.ReadUInt32();
    const uint32_t parentSerial = packet.ReadUInt32();
    const BulletinHeader header = ReadBulletinHeader(packet);
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    Container* board = AsContainer(FindObjectBySerial(boardSerial));
    DynamicObject* message = FindObjectBySerial(messageSerial);
    if (board == nullptr || message == nullptr) {
        return PacketStatus::Handled;
    }
    if (Gump* window = FindWindowOf(GumpKind::BulletinBoardGump, board)) {
        // The parent may be null here; unlike a missing board or message, that doesn't drop the
        // line.
        AddBulletinMessageLine(window, message, FindObjectBySerial(parentSerial), header.poster,
                               header.subject, header.time);
    }
    return PacketStatus::Handled;
}

PacketStatus HandleBoardMessage(PacketReader& packet) {
    packet.ReadUInt32();
    const uint32_t messageSerial = packet.ReadUInt32();
    const BulletinHeader header = ReadBulletinHeader(packet);
    packet.Skip(4);
    const uint8_t pairs = packet.ReadByte();
    // The count is in groups of four bytes, so 3 skips 12 bytes and 0 skips none.
    packet.Skip(size_t{pairs} * 4);
    const uint8_t lineCount = packet.ReadByte();
    std::vector<std::string> body;
    for (uint8_t i = 0; i < lineCount && !packet.IsBad(); ++i) {
        const uint8_t length = packet.ReadByte();
        const std::span<const uint8_t> bytes = packet.ReadBytes(length);
        // Lines beyond the limit are still read, only not stored: with a count of 100, the last 20
        // are dropped, yet a packet cut short among them is still found malformed.
        if (body.size() < BulletinBodyLines) {
            // The length counts a final NUL; a length of 0 is an empty line.
            body.push_back(TextOf(bytes.first(bytes.empty() ? 0 : bytes.size() - 1)));
        }
    }
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    DynamicObject* message = FindObjectBySerial(messageSerial);
    if (message == nullptr) {
        return PacketStatus::Handled;
    }
    OpenBulletinMessage(message, header.poster, header.subject, header.time, body);
    return PacketStatus::Handled;
}

} // namespace

PacketStatus HandleBulletinPacket(PacketReader& packet) {
    const uint8_t action = packet.ReadByte();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    switch (action) {
    case 0:
        return HandleBoardOpen(packet);
    case 1:
        return HandleBoardSummary(packet);
    case 2:
        return HandleBoardMessage(packet);
    // An unknown action counts as handled, not malformed, and its remaining bytes are left unread.
    default:
        return PacketStatus::Handled;
    }
}
