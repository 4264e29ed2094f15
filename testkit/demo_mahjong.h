#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace testkit {

inline constexpr uint32_t DemoMahjongSerial = 0x40002091u;

// The server's side of the demo world's mahjong table for one player: two demo players sit at it
// with the player, the tiles are dealt when the player uses it, the player's moves are taken as
// they come, and after each of them a demo player discards a tile onto the cloth.
class DemoMahjongTable {
  public:
    DemoMahjongTable();

    // The table standing near the player at (x, y).
    static std::vector<uint8_t> Arrival(uint16_t x, uint16_t y);
    // The answers to a packet of the player's: nothing when it is not for the table.
    std::vector<std::vector<uint8_t>> Answer(const std::vector<uint8_t>& packet, uint32_t playerSerial,
                                             const std::string& playerName);

    struct Tile {
        uint8_t kind = 0;
        uint16_t x = 0, y = 0;
        uint8_t z = 0;
        uint8_t direction = 0;
        bool faceUp = false;
    };
    const std::array<Tile, 136>& Tiles() const { return tiles_; }

  private:
    void Deal();
    std::vector<uint8_t> Seats(uint32_t playerSerial, const std::string& playerName) const;
    std::vector<uint8_t> AllTiles() const;
    std::vector<uint8_t> OneTile(uint8_t number) const;
    std::vector<uint8_t> State() const;
    // The tiles still in a board seat's hand turn face up.
    void ShowHand(uint8_t seat);
    // The next demo player puts a tile of its hand face up in front of itself.
    std::vector<uint8_t> Discard();

    std::array<Tile, 136> tiles_{};
    std::array<int32_t, 4> scores_{};
    uint32_t playerFlags_ = 0;
    uint32_t options_ = 0;
    uint8_t dice_[2] = {3, 4};
    uint8_t dealer_ = 1;
    uint16_t dealerX_ = 470, dealerY_ = 530;
    uint8_t dealerDirection_ = 1;
    uint16_t wallBreakX_ = 420, wallBreakY_ = 52;
    uint32_t rolls_ = 0;
    size_t discards_ = 0;
};

} // namespace testkit
