/*
 * Writes the player's actions at the mahjong table as 0xDA packets. The game holds places,
 * directions and seats as the local player views them, while the packets carry board values, so
 * the senders convert before writing. Moves of tiles and markers are then applied to the local
 * game straight after sending, without waiting for an answer. The old state must therefore be read
 * before the model is changed. The Request methods check or adjust a move and pass it to the Send
 * methods, which build the packet.
 */
#include "mahjong/mahjong_game.h"

#include "net/connection_registry.h"
#include "net/packet_fields.h"

#include <algorithm>

namespace {

constexpr uint8_t MahjongPacket = 0xDA;
// A quarter turn swaps a piece's sides, so its top left corner must shift by half their difference
// for the centre to stay put. A shift of 5 suits sides that differ by 10, and the dealer's 10
// suits a difference of 20.
constexpr int32_t TileTurnShift = 5;
constexpr int32_t DealerTurnShift = 10;
// The farthest a dealer marker may be put, lying across or upright.
constexpr int32_t DealerFarAcross = 650;
constexpr int32_t DealerFarAlong = 630;

// Sub-commands, written as 16 bits after the table's serial. The values are part of the protocol
// and must not be renumbered.
enum MahjongRequest : uint16_t {
    LeaveRequest = 0x06,
    GiveScoreRequest = 0x0A,
    RollDiceRequest = 0x0B,
    PanelCommand0CRequest = 0x0C,
    PanelCommand0DRequest = 0x0D,
    SeatCommand0FRequest = 0x0F,
    SeatCommand10Request = 0x10,
    OptionsRequest = 0x11,
    WallBreakMoveRequest = 0x15,
    SeatOptionRequest = 0x16,
    TileMoveRequest = 0x17,
    DealerMoveRequest = 0x18,
};

// Every request starts with the table it is for and what it asks.
void BeginRequest(PacketWriter& packet, uint32_t serial, uint16_t request) {
    PacketBegin(packet, MahjongPacket);
    PacketWriteUInt32(packet, serial);
    PacketWriteUInt16(packet, request);
}

void SendBare(uint32_t serial, uint16_t request) {
    PacketWriter packet(16);
    BeginRequest(packet, serial, request);
    SendPacket(packet);
}

void SendWithByte(uint32_t serial, uint16_t request, uint8_t value) {
    PacketWriter packet(16);
    BeginRequest(packet, serial, request);
    PacketWriteByte(packet, value);
    SendPacket(packet);
}

void SendWithWord(uint32_t serial, uint16_t request, uint32_t value) {
    PacketWriter packet(16);
    BeginRequest(packet, serial, request);
    PacketWriteUInt32(packet, value);
    SendPacket(packet);
}

MahjongPoint Shifted(MahjongPoint position, int32_t dx, int32_t dy) {
    // The height is kept; the sums are made in 32 bits and cut back to 16.
    return {static_cast<int16_t>(position.x + dx), static_cast<int16_t>(position.y + dy), position.z};
}

} // namespace

void MahjongGame::RequestMoveTile(int32_t number, MahjongPoint position) {
    MahjongTile* tile = FindTile(number);
    if (tile == nullptr) {
        return;
    }
    if (!IsTileMoveValid(*this, MahjongLocalViewSeat, tile->direction, tile->position, tile->direction,
                         position, number)) {
        // The window may have been dragged away from the model's place, so a refused move has it
        // brought up to date with the unchanged tile.
        UpdateWindow(tile->window);
        return;
    }
    SendTileMove(number, tile->direction, tile->IsFaceUp(), position);
}

void MahjongGame::RequestRotateTile(int32_t number) {
    MahjongTile* tile = FindTile(number);
    if (tile == nullptr) {
        return;
    }
    // The tile turns about its centre.
    const bool upright = tile->direction % 2 == 1;
    // An upright tile at (100, 200) goes to (95, 205), and the next turn shifts it back to (100,
    // 200), apart from what PlaceTile adjusts.
    MahjongPoint position = upright ? Shifted(tile->position, -TileTurnShift, TileTurnShift)
                                    : Shifted(tile->position, TileTurnShift, -TileTurnShift);
    const int32_t direction = Mod4(tile->direction + 1);
    // Tested with the new direction, as the turned tile covers other ground. PlaceTile may adjust
    // the position, and the adjusted one is sent.
    if (!PlaceTile(*this, MahjongLocalViewSeat, direction, position, number)) {
        UpdateWindow(tile->window);
        return;
    }
    SendTileMove(number, direction, tile->IsFaceUp(), position);
}

void MahjongGame::RequestFlipTile(int32_t number) {
    const MahjongTile* tile = FindTile(number);
    if (tile != nullptr) {
        // A flip keeps place and direction, so no placement check is needed.
        SendTileMove(number, tile->direction, !tile->IsFaceUp(), tile->position);
    }
}

void MahjongGame::SendTileMove(int32_t number, int32_t direction, bool faceUp, MahjongPoint position) {
    MahjongTile* tile = FindTile(number);
    if (tile == nullptr) {
        return;
    }
    int32_t oldX = tile->position.x, oldY = tile->position.y, oldDirection = tile->direction;
    // Old and new place are converted separately, each with its own direction, because a turn
    // changes which ground the tile covers. ViewToBoard overwrites the three values it is given.
    ViewToBoard(&oldX, &oldY, &oldDirection, MahjongTileWidth, MahjongTileHeight);
    int32_t newX = position.x, newY = position.y, newDirection = direction;
    ViewToBoard(&newX, &newY, &newDirection, MahjongTileWidth, MahjongTileHeight);

    // Serial, sub-command and the fields below come to 21 bytes before the packet's own header,
    // more than the 16 given for the short requests.
    PacketWriter packet(32);
    BeginRequest(packet, serial_, TileMoveRequest);
    PacketWriteByte(packet, static_cast<uint8_t>(number));
    PacketWriteByte(packet, static_cast<uint8_t>(oldDirection));
    PacketWriteByte(packet, static_cast<uint8_t>(newDirection));
    PacketWriteByte(packet, tile->IsFaceUp() ? 1 : 0);
    PacketWriteByte(packet, faceUp ? 1 : 0);
    PacketWriteUInt16(packet, static_cast<uint16_t>(oldX));
    PacketWriteUInt16(packet, static_cast<uint16_t>(oldY));
    PacketWriteByte(packet, static_cast<uint8_t>(tile->position.z));
    PacketWriteUInt16(packet, static_cast<uint16_t>(newX));
    PacketWriteUInt16(packet, static_cast<uint16_t>(newY));
    PacketWriteByte(packet, static_cast<uint8_t>(position.z));
    SendPacket(packet);

    // The player's own move shows at once; the server's answer settles it.
    tile->position = position;
    // JumpTo comes before the first update: a tile window already at its new place does not start
    // a slide.
    if (tile->window != nullptr) {
        tile->window->JumpTo(position.x, position.y);
    }
    UpdateWindow(tile->window);
    tile->direction = static_cast<uint8_t>(direction);
    UpdateWindow(tile->window);
    // The flags are replaced as a whole, not just the one bit.
    tile->flags = faceUp ? MahjongFaceUp : 0;
    UpdateWindow(tile->window);
    // Sorted last, when place, direction and face are all up to date.
    SortTiles();
}

void MahjongGame::RequestMoveDealer(MahjongPoint position) {
    const bool upright = dealer_.direction % 2 == 1;
    // The limits swap with the direction: (640, 640) becomes (630, 640) for an upright marker and
    // (640, 630) for one lying across.
    const int32_t farX = upright ? DealerFarAlong : DealerFarAcross;
    const int32_t farY = upright ? DealerFarAcross : DealerFarAlong;
    const MahjongPoint clamped{static_cast<int16_t>(std::clamp<int32_t>(position.x, 0, farX)),
                               static_cast<int16_t>(std::clamp<int32_t>(position.y, 0, farY)), 0};
    SendDealerMove(dealer_.direction, dealer_.number, clamped);
}

void MahjongGame::RequestRotateDealer() {
    const bool upright = dealer_.direction % 2 == 1;
    // The signs are the reverse of a tile's: an upright marker at (300, 200) goes to (310, 190).
    // Near an edge this can leave the cloth, so the result is snapped and clamped with the new
    // direction.
    MahjongPoint position = upright ? Shifted(dealer_.position, DealerTurnShift, -DealerTurnShift)
                                    : Shifted(dealer_.position, -DealerTurnShift, DealerTurnShift);
    const int32_t direction = Mod4(dealer_.direction + 1);
    SnapAndClampPiece(direction, MahjongDealerWidth, MahjongDealerHeight, 1, 1, position);
    SendDealerMove(direction, dealer_.number, position);
}

void MahjongGame::RequestPassDealer() {
    // Seat 3 passes to seat 0. The number is a board seat already and is not converted.
    SendDealerMove(dealer_.direction, Mod4(dealer_.number + 1), dealer_.position);
}

void MahjongGame::SendDealerMove(int32_t direction, int32_t boardSeat, MahjongPoint position) {
    int32_t x = position.x, y = position.y, boardDirection = direction;
    // Works on copies, because the view values are needed again below for the local marker.
    ViewToBoard(&x, &y, &boardDirection, MahjongDealerWidth, MahjongDealerHeight);
    PacketWriter packet(32);
    BeginRequest(packet, serial_, DealerMoveRequest);
    PacketWriteByte(packet, static_cast<uint8_t>(boardDirection));
    PacketWriteByte(packet, static_cast<uint8_t>(boardSeat));
    PacketWriteUInt16(packet, static_cast<uint16_t>(x));
    PacketWriteUInt16(packet, static_cast<uint16_t>(y));
    SendPacket(packet);

    SetDealerPosition(position.x, position.y);
    SetDealerDirection(direction);
    SetDealer(static_cast<uint8_t>(boardSeat));
    RefreshWindow();
    SortTiles();
}

void MahjongGame::SendWallBreakMove(MahjongPoint position) {
    // The conversion wants a direction, but a square marker has none to send, so the result for it
    // is dropped.
    int32_t x = position.x, y = position.y, direction = 0;
    ViewToBoard(&x, &y, &direction, MahjongWallBreakSize, MahjongWallBreakSize);
    PacketWriter packet(16);
    BeginRequest(packet, serial_, WallBreakMoveRequest);
    PacketWriteUInt16(packet, static_cast<uint16_t>(x));
    PacketWriteUInt16(packet, static_cast<uint16_t>(y));
    SendPacket(packet);
    SetWallBreakPosition(position.x, position.y);
    SortTiles();
}

void MahjongGame::SendGiveScore(int32_t viewSeat, uint32_t amount) {
    PacketWriter packet(16);
    BeginRequest(packet, serial_, GiveScoreRequest);
    // The packet names the receiver by board seat, while the caller counts seats from the local
    // player's view. No score is changed here.
    PacketWriteByte(packet, static_cast<uint8_t>(ViewSeatToBoard(viewSeat)));
    PacketWriteUInt32(packet, amount);
    SendPacket(packet);
}

void MahjongGame::SendLeave() {
    SendBare(serial_, LeaveRequest);
}

void MahjongGame::SendRollDice() {
    // Without a seat the roll is silently dropped.
    if (LocalPlayerSeated()) {
        SendBare(serial_, RollDiceRequest);
    }
}

void MahjongGame::SendPanelCommand0C() {
    // Control of the table is not tested here; the panel does that through GameOf before it calls.
    SendBare(serial_, PanelCommand0CRequest);
}

void MahjongGame::SendPanelCommand0D() {
    SendBare(serial_, PanelCommand0DRequest);
}

void MahjongGame::SendSeatCommand0F(int32_t viewSeat) {
    // The seat picked in the view is converted, since the same view seat is a different board seat
    // for players sitting elsewhere.
    SendWithByte(serial_, SeatCommand0FRequest, static_cast<uint8_t>(ViewSeatToBoard(viewSeat)));
}

void MahjongGame::SendSeatCommand10(int32_t viewSeat) {
    SendWithByte(serial_, SeatCommand10Request, static_cast<uint8_t>(ViewSeatToBoard(viewSeat)));
}

void MahjongGame::SetOptionBit0(bool on) {
    // The other option bits are kept and the whole byte goes out as a 32-bit value: with 0x02 set,
    // switching this on sends 0x03 and switching it off sends 0x02.
    options_ = static_cast<uint8_t>(on ? options_ | 0x01 : options_ & ~0x01);
    SendWithWord(serial_, OptionsRequest, options_);
}

void MahjongGame::SetOptionBit1(bool on) {
    options_ = static_cast<uint8_t>(on ? options_ | 0x02 : options_ & ~0x02);
    SendWithWord(serial_, OptionsRequest, options_);
}

void MahjongGame::SendSeatOption(bool on) {
    const MahjongSeat* seat = FindLocalSeat();
    if (seat == nullptr) {
        return;
    }
    // Bit 0 is changed in a copy and the rest go along unchanged: flags 6 are sent as 7 when
    // switched on. The seat itself is not touched here.
    const uint32_t flags = on ? seat->flags | 1u : seat->flags & ~1u;
    SendWithWord(serial_, SeatOptionRequest, flags);
}
