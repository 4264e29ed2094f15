/*
 * Turns mahjong packets into changes of the open table model. HandleMahjongPacket reads the serial
 * and subcommand, opens a table itself and passes other commands on only when they name the open
 * game. The Apply functions read and check the whole message before they touch the model, so a
 * malformed one changes nothing. Values arrive in the board frame and pass through BoardToView,
 * apart from the dealer's seat, before they are stored.
 */
#include "mahjong/mahjong_handler.h"

#include "mahjong/mahjong_game.h"
#include "net/packet_fields.h"
#include "world/player_session.h"

#include <string>
#include <vector>

namespace {

// Must equal what ReadMahjongSeat consumes: 4 + 1 + 1 + 4 + 4 + 30 + 1 = 45.
constexpr uint32_t MahjongSeatBytes = 45;
// Must equal what ReadMahjongTile consumes: 1 + 1 + 2 + 2 + 1 + 1 + 1 = 9.
constexpr uint32_t MahjongTileBytes = 9;
constexpr size_t MahjongNameBytes = 30;
constexpr uint8_t MahjongSeatCount = 4;
constexpr uint8_t MahjongDirectionCount = 4;

enum MahjongCommand : uint16_t {
    MahjongOneSeat = 1,
    MahjongAllSeats = 2,
    MahjongOneTile = 3,
    MahjongSeveralTiles = 4,
    MahjongTableState = 5,
    MahjongOpen = 0x19,
    MahjongClose = 0x1A,
};

// A seat as it travels: its number is still a board seat.
MahjongSeat ReadMahjongSeat(PacketReader& packet) {
    MahjongSeat seat;
    seat.serial = packet.ReadUInt32();
    seat.state = packet.ReadByte();
    seat.seatNumber = packet.ReadByte();
    seat.score = packet.ReadUInt32();
    seat.flags = packet.ReadUInt32();
    // The field always takes 30 bytes from the packet, but at most 29 characters are kept.
    seat.name = std::string(packet.ReadFixedText(MahjongNameBytes).substr(0, MahjongSeat::NameCharacters));
    seat.nameFlags = packet.ReadByte();
    return seat;
}

// A tile as it travels, in the board frame. Coordinates and direction are wider than on the wire
// because BoardToView changes them in place through int32_t pointers.
struct MahjongTileRecord {
    uint8_t number = 0;
    uint8_t kind = 0;
    int32_t x = 0;
    int32_t y = 0;
    uint8_t z = 0;
    int32_t direction = 0;
    uint8_t flags = 0;
};

MahjongTileRecord ReadMahjongTile(PacketReader& packet) {
    MahjongTileRecord tile;
    tile.number = packet.ReadByte();
    tile.kind = packet.ReadByte();
    tile.x = packet.ReadUInt16();
    tile.y = packet.ReadUInt16();
    tile.z = packet.ReadByte();
    tile.direction = packet.ReadByte();
    tile.flags = packet.ReadByte();
    return tile;
}

// Seats or tiles that a count announces must all lie in the packet.
bool CountFits(const PacketReader& packet, uint16_t count, uint32_t recordBytes) {
    // Dividing avoids a product of count and size: with 100 bytes left, 100 / 45 allows 2 seats
    // and a count of 3 is refused. The bad flag comes first, so a count that could not be read is
    // not used.
    return !packet.IsBad() && packet.Remaining() / recordBytes >= count;
}

PacketStatus ApplyMahjongSeats(MahjongGame& game, PacketReader& packet, bool all) {
    const uint16_t count = all ? packet.ReadUInt16() : 1;
    if (!CountFits(packet, count, MahjongSeatBytes)) {
        return PacketStatus::Malformed;
    }
    // Seats are collected first, so that a bad seat number late in the list leaves the model
    // unchanged.
    std::vector<MahjongSeat> seats;
    for (uint16_t i = 0; i < count; ++i) {
        seats.push_back(ReadMahjongSeat(packet));
        if (seats.back().seatNumber >= MahjongSeatCount) {
            return PacketStatus::Malformed;
        }
    }
    // The local player's seat turns the view before any seat number is turned with it.
    for (const MahjongSeat& seat : seats) {
        // Serial 0 is excluded, or an empty seat could turn the view while no player is known.
        if (seat.serial != 0 && seat.serial == ThePlayerSession().PlayerSerial) {
            game.SetViewRotation(seat.seatNumber);
        }
    }
    // Only the full list replaces all seats; a single seat is merged by SetSeat.
    if (all) {
        game.ClearSeats();
    }
    for (MahjongSeat& seat : seats) {
        int32_t seatNumber = seat.seatNumber;
        // A seat number turns like a direction. With the player on board seat 3, seat 3 becomes
        // view seat 1 and seat 0 becomes (0 - 3 + 1) wrapped to 2.
        game.BoardToView(nullptr, nullptr, &seatNumber, 0, 0);
        seat.seatNumber = static_cast<uint8_t>(seatNumber);
        if (all) {
            game.AddSeat(seat);
        } else {
            game.SetSeat(seat);
        }
    }
    game.RefreshWindow();
    game.SortTiles();
    return PacketStatus::Handled;
}

PacketStatus ApplyMahjongTiles(MahjongGame& game, PacketReader& packet, bool several) {
    const uint16_t count = several ? packet.ReadUInt16() : 1;
    if (!CountFits(packet, count, MahjongTileBytes)) {
        return PacketStatus::Malformed;
    }
    std::vector<MahjongTileRecord> tiles;
    for (uint16_t i = 0; i < count; ++i) {
        tiles.push_back(ReadMahjongTile(packet));
        // The bounds ensure that SetTileState finds the tile and that BoardToView gets a direction
        // with a real size.
        if (tiles.back().number >= MahjongGame::TileCount ||
            tiles.back().direction >= MahjongDirectionCount) {
            return PacketStatus::Malformed;
        }
    }
    for (MahjongTileRecord& tile : tiles) {
        game.BoardToView(&tile.x, &tile.y, &tile.direction, MahjongTileWidth, MahjongTileHeight);
        game.SetTileState(tile.number, tile.kind,
                          {static_cast<int16_t>(tile.x), static_cast<int16_t>(tile.y), tile.z},
                          tile.direction, tile.flags);
    }
    // Sorted once after the whole batch, as each SetTileState has already updated its own tile's
    // window.
    game.SortTiles();
    return PacketStatus::Handled;
}

PacketStatus ApplyMahjongTableState(MahjongGame& game, PacketReader& packet) {
    const uint32_t options = packet.ReadUInt32();
    const uint8_t firstDie = packet.ReadByte();
    const uint8_t secondDie = packet.ReadByte();
    const uint8_t dealer = packet.ReadByte();
    int32_t dealerX = packet.ReadUInt16();
    int32_t dealerY = packet.ReadUInt16();
    int32_t dealerDirection = packet.ReadByte();
    int32_t wallBreakX = packet.ReadUInt16();
    int32_t wallBreakY = packet.ReadUInt16();
    // One check after all the reads covers a short packet, before any of the values is used.
    if (packet.IsBad() || dealer >= MahjongSeatCount || dealerDirection >= MahjongDirectionCount) {
        return PacketStatus::Malformed;
    }
    // The marker is square, so direction 0 serves only to give its size.
    int32_t wallBreakDirection = 0;
    game.BoardToView(&dealerX, &dealerY, &dealerDirection, MahjongDealerWidth, MahjongDealerHeight);
    game.BoardToView(&wallBreakX, &wallBreakY, &wallBreakDirection, MahjongWallBreakSize,
                     MahjongWallBreakSize);
    game.SetOptions(options);
    // The table sends the dice in the opposite order to the one they are shown in.
    game.SetDice(secondDie, firstDie);
    // Stored unconverted, since the model keeps the dealer's number as a board seat.
    game.SetDealer(dealer);
    game.SetDealerPosition(dealerX, dealerY);
    game.SetDealerDirection(dealerDirection);
    game.SetWallBreakPosition(wallBreakX, wallBreakY);
    game.RefreshWindow();
    game.SortTiles();
    return PacketStatus::Handled;
}

} // namespace

PacketStatus HandleMahjongPacket(PacketReader& packet) {
    const uint32_t serial = packet.ReadUInt32();
    const uint16_t subcommand = packet.ReadUInt16();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    // Handled before the lookup below, because opening needs no existing model and may replace one
    // with a different serial.
    if (subcommand == MahjongOpen) {
        ReopenMahjongWindow(serial);
        return PacketStatus::Handled;
    }
    MahjongGame* game = GetMahjongGame();
    // A message for a table that is not open is dropped but still counts as handled, not
    // malformed.
    if (game == nullptr || game->Serial() != serial) {
        return PacketStatus::Handled;
    }
    return ApplyMahjongCommand(*game, subcommand, packet);
}

PacketStatus ApplyMahjongCommand(MahjongGame& game, uint16_t subcommand, PacketReader& packet) {
    switch (subcommand) {
    case MahjongClose:
        // The model is destroyed along with the window, so game must not be used after this call.
        CloseMahjongWindow();
        return PacketStatus::Handled;
    case MahjongOneSeat:
    case MahjongAllSeats:
        return ApplyMahjongSeats(game, packet, subcommand == MahjongAllSeats);
    case MahjongOneTile:
    case MahjongSeveralTiles:
        return ApplyMahjongTiles(game, packet, subcommand == MahjongSeveralTiles);
    case MahjongTableState:
        return ApplyMahjongTableState(game, packet);
    // MahjongOpen also ends here if it is passed in directly, as only HandleMahjongPacket deals
    // with it.
    default:
        return PacketStatus::Malformed;
    }
}
