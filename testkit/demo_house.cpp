/*
 * Plays the server's part in designing a house: client packets come in through Answer, which
 * starts a design, resends it or hands a command to DesignCommand. Commands edit the working copy,
 * and only a commit copies it over the committed design. The revision number rises with each
 * change, so the client can tell whether the design it holds is current. Arrival or Sighting has
 * to run first, because they set the place to which the player is moved.
 */
#include "testkit/demo_house.h"

#include "testkit/demo_facet.h"
#include "testkit/demo_packet_reads.h"
#include "testkit/server_protocol.h"
#include "testkit/world_packets.h"
#include "testkit/zlib_streams.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

namespace testkit {

namespace {

// The sign stands beside the start, in sight: using it takes the player into the house.
constexpr int16_t SignOffsetX = -1, SignOffsetY = 1;
constexpr uint8_t DesignPacketId = 0xD8;
constexpr uint8_t PlanesEncoding = 3;
// A plane holds at most 4095 bytes unpacked: 800 records of 5 bytes stay below.
constexpr size_t RecordsPerPlane = 800;
constexpr uint16_t RevisionSubcommand = 0x1D;
constexpr uint16_t DesignRequestSubcommand = 0x1E;
constexpr uint16_t CustomisationSubcommand = 0x20;
constexpr uint8_t BeginKind = 4;
constexpr uint8_t EndKind = 5;
// The z of the pieces of floors 1 to 4, from the house's own height.
constexpr int8_t FloorZ[] = {7, 27, 47, 67};

// The number arguments of a design command (type 0, four bytes), in order, up to the end marker.
std::vector<int32_t> NumberArguments(const std::vector<uint8_t>& packet) {
    // Arguments start at byte 9, after the id, the length, the player's serial and the command
    // number. The first type byte other than 0, or a record cut short by the packet's end, stops
    // the list, so callers must check how many they got.
    std::vector<int32_t> arguments;
    for (size_t at = 9; at + 5 <= packet.size() && packet[at] == 0; at += 5) {
        arguments.push_back(static_cast<int32_t>(ReadU32(packet, at + 1)));
    }
    return arguments;
}

// Saturates instead of wrapping: 200 becomes 127, where a bare cast would give -56.
int8_t Clamped(int32_t value) {
    return static_cast<int8_t>(std::clamp(value, -128, 127));
}

// Keeps one piece per exact x, y, z: a different graphic there is replaced, while placing the same
// piece twice leaves the list as it was.
void Place(std::vector<DemoHousePiece>& pieces, const DemoHousePiece& piece) {
    std::erase_if(pieces, [&piece](const DemoHousePiece& p) {
        return p.x == piece.x && p.y == piece.y && p.z == piece.z && p.graphic != piece.graphic;
    });
    if (std::find(pieces.begin(), pieces.end(), piece) == pieces.end()) {
        pieces.push_back(piece);
    }
}

} // namespace

// The working copy is initialised from the committed one, so committed_ must stay declared before
// working_.
DemoHouse::DemoHouse() : committed_(DemoHouseFoundation()), working_(committed_) {}

std::vector<std::vector<uint8_t>> DemoHouse::Arrival(uint16_t x, uint16_t y) {
    x_ = static_cast<uint16_t>(x + DemoHouseOffsetX);
    y_ = static_cast<uint16_t>(y + DemoHouseOffsetY);
    // Sighting picks these packets by index: house, sign, revision. Keep that order.
    return {WorldItemPacket({.serial = DemoHouseSerial,
                             .graphic = static_cast<uint16_t>(0x4000 + DemoHouseMulti),
                             .x = x_,
                             .y = y_}),
            WorldItemPacket({.serial = DemoHouseSignSerial,
                             .graphic = DemoGraphics::Post,
                             .x = static_cast<uint16_t>(x + SignOffsetX),
                             .y = static_cast<uint16_t>(y + SignOffsetY)}),
            RevisionPacket()};
}

std::vector<DemoSight::Thing> DemoHouse::Sighting(uint16_t x, uint16_t y) {
    std::vector<std::vector<uint8_t>> arrival = Arrival(x, y);
    // The revision goes with the house, not the sign, so that the client hears of both together
    // whenever the house comes into range.
    return {{std::move(arrival[0]), std::move(arrival[2])}, {std::move(arrival[1])}};
}

int DemoHouse::Reach() const {
    int reach = 0;
    for (const DemoHousePiece& piece : committed_) {
        // The pieces' offsets are widened to int before the absolute value is taken. The larger
        // axis counts, and the working copy has no say until it is committed.
        reach = std::max({reach, std::abs(int{piece.x}), std::abs(int{piece.y})});
    }
    return reach;
}

std::vector<uint8_t> DemoHouse::RevisionPacket() const {
    return ExtendedPacket(RevisionSubcommand, ServerPayload().U32(DemoHouseSerial).U32(revision_).Bytes());
}

std::vector<uint8_t> DemoHouse::CustomisationPacket(uint8_t kind) const {
    return ExtendedPacket(CustomisationSubcommand,
                          ServerPayload().U32(DemoHouseSerial).U8(kind).U16(0).U16(0).U16(0).U8(0).Bytes());
}

// The design as planes of 5-byte records, each plane packed on its own.
std::vector<uint8_t> DemoHouse::DesignPacket() const {
    // While customising the client sees the working copy; at other times it sees the committed
    // design.
    const std::vector<DemoHousePiece>& pieces = customising_ ? working_ : committed_;
    // Rounds up: 800 pieces fill one plane, 801 need two, and an empty design has none.
    const size_t planeCount = (pieces.size() + RecordsPerPlane - 1) / RecordsPerPlane;
    std::vector<uint8_t> data{static_cast<uint8_t>(planeCount)};
    for (size_t plane = 0; plane < planeCount; ++plane) {
        std::string records;
        const size_t end = std::min(pieces.size(), (plane + 1) * RecordsPerPlane);
        for (size_t i = plane * RecordsPerPlane; i < end; ++i) {
            const DemoHousePiece& piece = pieces[i];
            records += static_cast<char>(piece.graphic >> 8);
            records += static_cast<char>(piece.graphic & 0xFF);
            records += static_cast<char>(piece.x);
            records += static_cast<char>(piece.y);
            records += static_cast<char>(piece.z);
        }
        const std::vector<uint8_t> packed = ZlibCompress(records);
        data.push_back(static_cast<uint8_t>(plane));
        data.push_back(static_cast<uint8_t>(records.size() & 0xFF));
        data.push_back(static_cast<uint8_t>(packed.size() & 0xFF));
        // Both sizes are 12 bits wide: the low bytes come first, then their top four bits share
        // this byte. 4000 bytes (0xFA0) packed into 300 (0x12C) are written as 0xA0, 0x2C, 0xF1.
        data.push_back(static_cast<uint8_t>((records.size() >> 8) << 4 | (packed.size() >> 8)));
        data.insert(data.end(), packed.begin(), packed.end());
    }
    ServerPayload header;
    header.U8(PlanesEncoding).U8(0).U32(DemoHouseSerial).U32(revision_);
    // The data size includes the leading plane count byte, since that is the first byte of data.
    header.U16(static_cast<uint32_t>(pieces.size())).U16(static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> payload = header.Bytes();
    payload.insert(payload.end(), data.begin(), data.end());
    return MakeServerPacket(DesignPacketId, payload);
}

// Changes the caller's player record as well as building the packet, so the server's idea of the
// position matches what the client is told.
std::vector<uint8_t> DemoHouse::MovePlayer(Player& player, int16_t z) const {
    player.x = static_cast<int16_t>(x_);
    player.y = static_cast<int16_t>(y_);
    player.z = z;
    return PlayerUpdatePacket({.serial = player.serial,
                               .body = player.body,
                               .x = static_cast<uint16_t>(player.x),
                               .y = static_cast<uint16_t>(player.y),
                               .z = static_cast<int8_t>(player.z),
                               .direction = player.direction,
                               .hue = player.hue});
}

std::vector<std::vector<uint8_t>> DemoHouse::Changed() {
    // Must come before DesignPacket, which writes the current revision into the packet.
    ++revision_;
    return {DesignPacket()};
}

void DemoHouse::Leave() {
    customising_ = false;
    working_ = committed_;
}

std::vector<std::vector<uint8_t>> DemoHouse::Answer(const std::vector<uint8_t>& packet, Player& player) {
    if (packet.empty()) {
        return {};
    }
    // Using the sign starts afresh from the committed design on floor 1. The flag and the working
    // copy are set before DesignPacket is called, because it reads both.
    if (packet[0] == 0x06 && packet.size() >= 5 && ReadU32(packet, 1) == DemoHouseSignSerial) {
        customising_ = true;
        working_ = committed_;
        floor_ = 1;
        return {CustomisationPacket(BeginKind), MovePlayer(player, FloorZ[0]), DesignPacket()};
    }
    // A request for the design is answered whether or not the player is customising.
    if (packet[0] == 0xBF && packet.size() >= 9 && ReadU16(packet, 3) == DesignRequestSubcommand &&
        ReadU32(packet, 5) == DemoHouseSerial) {
        return {DesignPacket()};
    }
    // Design commands count only from this player and only after the sign was used. Ten bytes
    // cover the command number and at least one byte after it.
    if (packet[0] == 0xD7 && packet.size() >= 10 && ReadU32(packet, 3) == player.serial && customising_) {
        return DesignCommand(packet, player);
    }
    return {};
}

std::vector<std::vector<uint8_t>> DemoHouse::DesignCommand(const std::vector<uint8_t>& packet,
                                                           Player& player) {
    const std::vector<int32_t> arguments = NumberArguments(packet);
    // floor_ stays within 1 to 4: it starts at 1, and command 18 checks the range before setting
    // it. This index relies on that.
    const int8_t floorZ = FloorZ[floor_ - 1];
    switch (ReadU16(packet, 7)) {
    case 2:
        backup_ = working_;
        return {};
    case 3:
        // With no backup taken the working copy stays as it is, but the answer still carries a new
        // revision.
        if (!backup_.empty()) {
            working_ = backup_;
        }
        return Changed();
    case 4: {
        // The design itself is not sent here: the client gets the new revision and can ask for the
        // design with the request that Answer handles.
        committed_ = working_;
        customising_ = false;
        ++revision_;
        return {CustomisationPacket(EndKind), RevisionPacket()};
    }
    case 13:
        if (arguments.size() >= 3 && arguments[0] >= DemoStairMulti &&
            arguments[0] < DemoStairMulti + DemoStairBlocks) {
            // A stair block is a group of pieces with offsets of their own; each is shifted by the
            // clicked cell and the current floor's height, then placed singly.
            for (const DemoHousePiece& piece : DemoStairBlock(arguments[0] - DemoStairMulti)) {
                Place(working_, {piece.graphic, Clamped(arguments[1] + piece.x),
                                 Clamped(arguments[2] + piece.y), Clamped(floorZ + piece.z)});
            }
            return Changed();
        }
        return {};
    case 5:
    case 20:
        if (arguments.size() >= 4) {
            const DemoHousePiece piece{static_cast<uint16_t>(arguments[0]), Clamped(arguments[1]),
                                       Clamped(arguments[2]), Clamped(arguments[3])};
            // Removal needs an exact match of graphic and position. The z given is the stored one,
            // measured from the house and not from the current floor. When nothing matches, no
            // revision is spent.
            if (std::erase(working_, piece) > 0) {
                return Changed();
            }
        }
        return {};
    case 6:
    case 19:
        if (arguments.size() >= 3 && arguments[0] > 0 && arguments[0] < 0x4000) {
            // Only command 19 brings a height of its own, added to the floor's: a raise of 3 on
            // floor 2 gives z 27 + 3 = 30. Byte 8 is the low byte of the command number.
            const int32_t raise = packet[8] == 19 && arguments.size() >= 4 ? arguments[3] : 0;
            Place(working_, {static_cast<uint16_t>(arguments[0]), Clamped(arguments[1]),
                             Clamped(arguments[2]), Clamped(floorZ + raise)});
            return Changed();
        }
        return {};
    case 12:
        customising_ = false;
        working_ = committed_;
        return {DesignPacket()};
    case 14:
        // A plain resend: nothing changed, so the revision stays.
        return {DesignPacket()};
    case 16:
        // Clearing goes back to the bare foundation, not to an empty list.
        working_ = DemoHouseFoundation();
        return Changed();
    case 18:
        if (arguments.size() >= 1 && arguments[0] >= 1 && arguments[0] <= 4) {
            floor_ = arguments[0];
            // Changing floors moves the player and sets the height for later pieces, but leaves
            // the design and its revision alone.
            return {MovePlayer(player, FloorZ[floor_ - 1])};
        }
        return {};
    case 26:
        // Drops the uncommitted changes while the player goes on customising, unlike command 12,
        // which ends it.
        working_ = committed_;
        return Changed();
    default:
        return {};
    }
}

} // namespace testkit
