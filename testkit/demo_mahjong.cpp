#include "testkit/demo_mahjong.h"

#include "testkit/demo_facet.h"
#include "testkit/demo_packet_reads.h"
#include "testkit/server_protocol.h"
#include "testkit/world_packets.h"

namespace testkit {

namespace {

constexpr int16_t OffsetX = 4, OffsetY = 0;
constexpr uint8_t Packet = 0xDA;
constexpr size_t HandSize = 13;
// The far edge of the cloth where the player's and Bo's hands lie.
constexpr uint16_t HandEdge = 635;
constexpr size_t KindCount = 34;
constexpr uint8_t FaceUp = 0x10;
constexpr int32_t StartingScore = 100;
constexpr uint32_t WaitOption = 0x02;
// The two demo players and the seat each takes on the board; the player sits at board seat 1.
struct DemoPlayer {
    uint32_t serial;
    uint8_t seat;
    const char* name;
};
constexpr DemoPlayer DemoPlayers[] = {{0x00002101u, 0, "Ann"}, {0x00002102u, 2, "Bo"}};
constexpr uint8_t PlayerSeat = 1;
// The wall: thirteen piles a side starting at WallStart; the top and left sides at WallNear, the
// bottom at WallFar (upright tiles, 30 high) and the right at WallFarSide (lying tiles, 30 wide).
constexpr size_t WallPiles = 13;
constexpr uint16_t WallStart = 195;
constexpr uint16_t WallNear = 50;
constexpr uint16_t WallFar = 590;
constexpr uint16_t WallFarSide = 590;
// A demo player's discards: lying tiles in two columns of seven between its wall and its score
// plates, the first column the nearer to the wall.
constexpr size_t DiscardRows = 7;

std::vector<uint8_t> Message(uint16_t subcommand, const ServerPayload& fields) {
    ServerPayload payload;
    payload.U32(DemoMahjongSerial).U16(subcommand);
    std::vector<uint8_t> bytes = payload.Bytes();
    bytes.insert(bytes.end(), fields.Bytes().begin(), fields.Bytes().end());
    return MakeServerPacket(Packet, bytes);
}

void SeatRecord(ServerPayload& payload, uint32_t serial, uint8_t state, uint8_t seat, int32_t score,
                uint32_t flags, const std::string& name) {
    payload.U32(serial).U8(state).U8(seat).U32(static_cast<uint32_t>(score)).U32(flags).Text(name, 30).U8(0);
}

} // namespace

DemoMahjongTable::DemoMahjongTable() {
    scores_.fill(StartingScore);
    Deal();
}

std::vector<uint8_t> DemoMahjongTable::Arrival(uint16_t x, uint16_t y) {
    return WorldItemPacket({.serial = DemoMahjongSerial,
                            .graphic = DemoGraphics::Planks,
                            .x = static_cast<uint16_t>(x + OffsetX),
                            .y = static_cast<uint16_t>(y + OffsetY)});
}

// Thirteen tiles in each seated player's strip, the player's own face up, and the rest as a wall of
// piles two high around the cloth's middle, one side in front of each seat. The middle itself is the
// message log's and the bands next to it hold the score plates and names, so no tile lies there.
void DemoMahjongTable::Deal() {
    size_t next = 0;
    const auto take = [this, &next](uint16_t x, uint16_t y, uint8_t z, uint8_t direction, bool faceUp) {
        Tile& tile = tiles_[next];
        tile = {static_cast<uint8_t>((next * 7 + rolls_) % KindCount + 1), x, y, z, direction, faceUp};
        ++next;
    };
    for (size_t i = 0; i < HandSize; ++i) {
        const auto along = static_cast<uint16_t>(190 + i * 20);
        take(along, HandEdge, 0, 1, true);
        take(0, along, 0, 0, false);
        take(HandEdge, along, 0, 2, false);
    }
    for (size_t pile = 0; next < tiles_.size(); ++pile) {
        const size_t side = pile / WallPiles;
        const auto along = static_cast<uint16_t>(WallStart + pile % WallPiles * 20);
        for (uint8_t z = 0; z < 2 && next < tiles_.size(); ++z) {
            switch (side) {
            case 0:
                take(along, WallNear, z, 1, false);
                break;
            case 1:
                take(WallFarSide, along, z, 2, false);
                break;
            case 2:
                take(along, WallFar, z, 1, false);
                break;
            default:
                take(WallNear, along, z, 0, false);
                break;
            }
        }
    }
    discards_ = 0;
}

// A seat's hand was dealt as every third tile: the player's (board seat 1) from tile 0 along the
// bottom, Ann's (seat 0) from tile 1 along the left and Bo's (seat 2) from tile 2 along the right.
// Tiles already discarded have left the strip and stay as they lie.
void DemoMahjongTable::ShowHand(uint8_t seat) {
    const size_t first = seat == PlayerSeat ? 0 : (seat == 0 ? 1 : (seat == 2 ? 2 : HandSize * 3));
    for (size_t number = first; number < HandSize * 3; number += 3) {
        Tile& tile = tiles_[number];
        const bool inHand = seat == PlayerSeat ? tile.y == HandEdge : tile.x == (seat == 0 ? 0 : HandEdge);
        if (inHand) {
            tile.faceUp = true;
        }
    }
}

std::vector<uint8_t> DemoMahjongTable::Seats(uint32_t playerSerial, const std::string& playerName) const {
    ServerPayload seats;
    seats.U16(3);
    SeatRecord(seats, playerSerial, 1, PlayerSeat, scores_[PlayerSeat], playerFlags_, playerName);
    for (const DemoPlayer& player : DemoPlayers) {
        SeatRecord(seats, player.serial, 2, player.seat, scores_[player.seat], 0, player.name);
    }
    return Message(2, seats);
}

std::vector<uint8_t> DemoMahjongTable::AllTiles() const {
    ServerPayload tiles;
    tiles.U16(static_cast<uint32_t>(tiles_.size()));
    for (size_t n = 0; n < tiles_.size(); ++n) {
        const Tile& tile = tiles_[n];
        tiles.U8(static_cast<uint32_t>(n))
            .U8(tile.kind)
            .U16(tile.x)
            .U16(tile.y)
            .U8(tile.z)
            .U8(tile.direction);
        tiles.U8(tile.faceUp ? FaceUp : 0);
    }
    return Message(4, tiles);
}

std::vector<uint8_t> DemoMahjongTable::OneTile(uint8_t number) const {
    const Tile& tile = tiles_[number];
    ServerPayload record;
    record.U8(number).U8(tile.kind).U16(tile.x).U16(tile.y).U8(tile.z).U8(tile.direction);
    record.U8(tile.faceUp ? FaceUp : 0);
    return Message(3, record);
}

std::vector<uint8_t> DemoMahjongTable::State() const {
    ServerPayload state;
    // The dice travel second first.
    state.U32(options_).U8(dice_[1]).U8(dice_[0]).U8(dealer_).U16(dealerX_).U16(dealerY_).U8(
        dealerDirection_);
    state.U16(wallBreakX_).U16(wallBreakY_);
    return Message(5, state);
}

std::vector<uint8_t> DemoMahjongTable::Discard() {
    const DemoPlayer& player = DemoPlayers[discards_ % 2];
    const size_t turn = discards_ / 2;
    ++discards_;
    if (turn >= HandSize) {
        return {};
    }
    // Ann's hand lies at the left (every third tile from 1), Bo's at the right (from 2).
    const size_t number = turn * 3 + (player.seat == 0 ? 1 : 2);
    Tile& tile = tiles_[number];
    const auto column = static_cast<uint16_t>(turn / DiscardRows * 30);
    tile.faceUp = true;
    tile.z = 0;
    tile.direction = player.seat == 0 ? 0 : 2;
    tile.x = static_cast<uint16_t>(player.seat == 0 ? 90 + column : 550 - column);
    tile.y = static_cast<uint16_t>(WallStart + turn % DiscardRows * 20);
    return OneTile(static_cast<uint8_t>(number));
}

std::vector<std::vector<uint8_t>> DemoMahjongTable::Answer(const std::vector<uint8_t>& packet,
                                                           uint32_t playerSerial,
                                                           const std::string& playerName) {
    if (packet.size() >= 5 && packet[0] == 0x06 && (ReadU32(packet, 1) & 0x7FFFFFFFu) == DemoMahjongSerial) {
        return {Message(0x19, {}), Seats(playerSerial, playerName), AllTiles(), State()};
    }
    if (packet.size() < 9 || packet[0] != Packet || ReadU32(packet, 3) != DemoMahjongSerial) {
        return {};
    }
    const uint16_t request = ReadU16(packet, 7);
    const size_t fields = packet.size() - 9;
    switch (request) {
    case 0x0A:
        if (fields >= 5 && packet[9] < scores_.size()) {
            const auto amount = static_cast<int32_t>(ReadU32(packet, 10));
            scores_[PlayerSeat] -= amount;
            scores_[packet[9]] += amount;
            return {Seats(playerSerial, playerName)};
        }
        return {};
    case 0x0B:
        ++rolls_;
        dice_[0] = static_cast<uint8_t>(rolls_ * 5 % 6 + 1);
        dice_[1] = static_cast<uint8_t>(rolls_ * 2 % 6 + 1);
        return {State()};
    case 0x0C:
        // The first panel command deals afresh.
        Deal();
        return {AllTiles()};
    case 0x0D:
        scores_.fill(StartingScore);
        return {Seats(playerSerial, playerName)};
    case 0x0F:
        // The chosen seat becomes the dealer.
        if (fields >= 1 && packet[9] < scores_.size()) {
            dealer_ = packet[9];
        }
        return {State()};
    case 0x10:
        if (fields >= 1) {
            ShowHand(packet[9]);
        }
        return {AllTiles()};
    case 0x11:
        if (fields >= 4) {
            options_ = ReadU32(packet, 9) & 0xFF;
        }
        return {State()};
    case 0x15:
        if (fields >= 4) {
            wallBreakX_ = ReadU16(packet, 9);
            wallBreakY_ = ReadU16(packet, 11);
        }
        return {State()};
    case 0x16:
        if (fields >= 4) {
            playerFlags_ = ReadU32(packet, 9);
        }
        return {Seats(playerSerial, playerName)};
    case 0x17:
        if (fields >= 15 && packet[9] < tiles_.size()) {
            Tile& tile = tiles_[packet[9]];
            tile.direction = static_cast<uint8_t>(packet[11] & 3);
            tile.faceUp = packet[13] != 0;
            tile.x = ReadU16(packet, 19);
            tile.y = ReadU16(packet, 21);
            tile.z = packet[23];
            std::vector<std::vector<uint8_t>> answers{OneTile(packet[9])};
            // The second table option keeps the demo players from discarding.
            if (std::vector<uint8_t> discard =
                    (options_ & WaitOption) != 0 ? std::vector<uint8_t>{} : Discard();
                !discard.empty()) {
                answers.push_back(discard);
            }
            return answers;
        }
        return {};
    case 0x18:
        if (fields >= 6) {
            dealerDirection_ = static_cast<uint8_t>(packet[9] & 3);
            dealer_ = static_cast<uint8_t>(packet[10] & 3);
            dealerX_ = ReadU16(packet, 11);
            dealerY_ = ReadU16(packet, 13);
        }
        return {State()};
    default:
        return {};
    }
}

} // namespace testkit
