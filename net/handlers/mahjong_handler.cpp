/*
 * Decodes the mahjong table packet and applies it to the open game. HandleMahjongPacket reads the
 * serial and subcommand, opens a table itself, and passes other subcommands to ApplyMahjongCommand
 * only when the serial matches the open game. The seat, tile and table-state paths read and check
 * their data before changing the game, then turn board positions into the player's view. They
 * finish by sorting the tiles, so a malformed packet leaves the game as it was.
 */
#include "net/handlers/property_house_handlers.h"

#include "mahjong/mahjong_game.h"
#include "net/packet_fields.h"
#include "settings/session_state.h"

#include <string>
#include <vector>

namespace {

// The sum of what ReadMahjongSeat takes: 4 + 1 + 1 + 4 + 4 + 30 + 1 = 45. A change to the reads
// must change this too, or CountFits misjudges the packet.
constexpr uint32_t MahjongSeatBytes = 45;
// The sum of what ReadMahjongTile takes: 1 + 1 + 2 + 2 + 1 + 1 + 1 = 9.
constexpr uint32_t MahjongTileBytes = 9;
constexpr size_t MahjongNameBytes = 30;
// One less than the field, so its thirtieth byte never becomes part of a name.
constexpr size_t MahjongNameCharacters = 29;

enum MahjongCommand : uint16_t {
    MahjongOneSeat = 1,
    MahjongAllSeats = 2,
    MahjongOneTile = 3,
    MahjongSeveralTiles = 4,
    MahjongTableState = 5,
    MahjongOpen = 0x19,
    MahjongClose = 0x1A,
};

MahjongSeat ReadMahjongSeat(PacketReader& packet) {
    MahjongSeat seat;
    seat.occupant = packet.ReadUInt32();
    seat.state = packet.ReadByte();
    seat.seatNumber = packet.ReadByte();
    seat.score = packet.ReadUInt32();
    seat.value = packet.ReadUInt32();
    seat.name = std::string(packet.ReadFixedText(MahjongNameBytes).substr(0, MahjongNameCharacters));
    seat.flag = packet.ReadByte();
    return seat;
}

struct MahjongTile {
    uint8_t number = 0;
    uint8_t kind = 0;
    int32_t x = 0;
    int32_t y = 0;
    uint8_t z = 0;
    int32_t direction = 0;
    uint8_t flags = 0;
};

MahjongTile ReadMahjongTile(PacketReader& packet) {
    MahjongTile tile;
    tile.number = packet.ReadByte();
    tile.kind = packet.ReadByte();
    tile.x = packet.ReadUInt16();
    tile.y = packet.ReadUInt16();
    tile.z = packet.ReadByte();
    tile.direction = packet.ReadByte();
    tile.flags = packet.ReadByte();
    return tile;
}

// The seat's number turns into the view, and the player's own seat turns the whole view.
void PlaceSeat(MahjongGame& game, MahjongSeat& seat) {
    // The rotation is set before the conversion below, so the player's own seat is already turned
    // by it.
    if (seat.occupant == TheSession().PlayerSerial) {
        game.SetViewRotation(seat.seatNumber);
    }
    int32_t seatNumber = seat.seatNumber;
    // A seat has no board position here, so only its number is converted, through a 32-bit copy.
    game.BoardToView(nullptr, nullptr, &seatNumber, 0, 0);
    seat.seatNumber = static_cast<uint8_t>(seatNumber);
}

// The tile is taken by value, so the conversion overwrites a copy and not the caller's record.
void PlaceTile(MahjongGame& game, MahjongTile tile) {
    game.BoardToView(&tile.x, &tile.y, &tile.direction, 20, 30);
    game.SetTileState(tile.number, tile.kind, tile.x, tile.y, tile.z, tile.direction, tile.flags);
}

// Seats or tiles that a count announces must all lie in the packet.
bool CountFits(const PacketReader& packet, uint16_t count, uint32_t recordBytes) {
    // Only whole records count: 89 bytes left give 89 / 45 = 1 seat, so a count of 2 is refused. A
    // count of 0 passes.
    return !packet.IsBad() && packet.Remaining() / recordBytes >= count;
}

PacketStatus ApplyMahjongSeats(MahjongGame& game, PacketReader& packet, bool all) {
    const uint16_t count = all ? packet.ReadUInt16() : 1;
    if (!CountFits(packet, count, MahjongSeatBytes)) {
        return PacketStatus::Malformed;
    }
    std::vector<MahjongSeat> seats;
    for (uint16_t i = 0; i < count; ++i) {
        seats.push_back(ReadMahjongSeat(packet));
    }
    // A full list replaces the seats, even with a count of 0, while a single seat updates in
    // place.
    if (all) {
        game.ClearSeats();
    }
    for (MahjongSeat& seat : seats) {
        PlaceSeat(game, seat);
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
    std::vector<MahjongTile> tiles;
    for (uint16_t i = 0; i < count; ++i) {
        tiles.push_back(ReadMahjongTile(packet));
        // One number out of range rejects the whole packet before the first tile is placed.
        if (tiles.back().number >= MahjongGame::TileCount) {
            return PacketStatus::Malformed;
        }
    }
    for (const MahjongTile& tile : tiles) {
        PlaceTile(game, tile);
    }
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
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    // The packet carries no direction for the wall break; this one only fills the argument, and
    // its result is unused.
    int32_t wallBreakDirection = 0;
    game.BoardToView(&dealerX, &dealerY, &dealerDirection, 40, 20);
    game.BoardToView(&wallBreakX, &wallBreakY, &wallBreakDirection, 25, 25);
    game.SetOptions(options);
    game.SetDice(secondDie, firstDie);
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
    // Opening comes before the serial check because there may be no game yet; a table already open
    // is closed first, whatever its serial.
    if (subcommand == MahjongOpen) {
        if (GetMahjongGame() != nullptr) {
            CloseMahjongWindow();
        }
        OpenMahjongWindow(serial);
        return PacketStatus::Handled;
    }
    MahjongGame* game = GetMahjongGame();
    // Packets for another table, or with none open, are ignored without counting as malformed.
    if (game == nullptr || game->Serial() != serial) {
        return PacketStatus::Handled;
    }
    return ApplyMahjongCommand(*game, subcommand, packet);
}

PacketStatus ApplyMahjongCommand(MahjongGame& game, uint16_t subcommand, PacketReader& packet) {
    switch (subcommand) {
    case MahjongClose:
        // The game reference is not used after the window closes.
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
    default:
        // An unknown subcommand is ignored, so it neither gets reported nor closes the connection.
        return PacketStatus::Handled;
    }
}
