#include "mahjong/mahjong_game.h"
#include "mahjong/mahjong_handler.h"
#include "net/packet_fields.h"
#include "world/player_session.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// Hands arbitrary bytes to the table's message handler as the rest of a 0xDA packet, after a first
// byte that sets the view rotation and names the player's serial, and checks the model keeps its
// shape: 136 distinct tiles, every direction and seat number in 0..3.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) {
        return 0;
    }
    ThePlayerSession().PlayerSerial = data[0] >> 2;
    MahjongGame game(77);
    game.SetViewRotation(data[0] & 3);
    const auto subcommand = static_cast<uint16_t>(data[1] << 8 | data[2]);
    std::vector<uint8_t> packet = {0xDA, 0, 0, 0, 0, 0, 77, data[1], data[2]};
    packet.insert(packet.end(), data + 3, data + size);
    packet.resize(std::min<size_t>(packet.size(), 0xFFFF));
    const auto length = static_cast<uint16_t>(packet.size());
    std::memcpy(&packet[1], &length, 2);
    PacketReader reader(packet);
    reader.Skip(6);
    if (subcommand != 0x19 && subcommand != 0x1A) {
        ApplyMahjongCommand(game, subcommand, reader);
    }
    std::vector<bool> seen(MahjongGame::TileCount, false);
    if (game.Tiles().size() != MahjongGame::TileCount) {
        __builtin_trap();
    }
    for (const auto& tile : game.Tiles()) {
        if (tile->number >= MahjongGame::TileCount || seen[tile->number] || tile->direction > 3) {
            __builtin_trap();
        }
        seen[tile->number] = true;
    }
    for (const auto& seat : game.Seats()) {
        if (seat->seatNumber > 3 || seat->name.size() > MahjongSeat::NameCharacters) {
            __builtin_trap();
        }
    }
    if (game.Dealer().direction > 3 || game.Dealer().number > 3) {
        __builtin_trap();
    }
    return 0;
}
