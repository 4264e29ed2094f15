#pragma once

#include <cstdint>
#include <string>

// One seat at a mahjong table.
struct MahjongSeat {
    uint32_t occupant = 0;
    uint8_t state = 0;
    uint8_t seatNumber = 0;
    uint32_t score = 0;
    uint32_t value = 0;
    std::string name;
    uint8_t flag = 0;
};

// The model of the open mahjong table: its seats, its 136 tiles, the dice and the markers, turned
// into the view of the player's seat.
class MahjongGame {
  public:
    static constexpr int32_t TileCount = 136;

    explicit MahjongGame(uint32_t gameSerial) : serial_(gameSerial) {}

    uint32_t Serial() const { return serial_; }

    void RefreshWindow();
    void SortTiles();
    void SetOptions(uint32_t options);
    void SetDice(uint8_t first, uint8_t second);
    void SetDealer(uint8_t seat);
    void SetDealerPosition(int32_t x, int32_t y);
    void SetDealerDirection(int32_t direction);
    void SetWallBreakPosition(int32_t x, int32_t y);
    // Replaces the seat with the same number, or appends it.
    void SetSeat(const MahjongSeat& seat);
    void ClearSeats();
    void AddSeat(const MahjongSeat& seat);
    void SetTileState(int32_t tile, uint8_t kind, int32_t x, int32_t y, int32_t z, int32_t direction,
                      uint8_t flags);
    void SetViewRotation(int32_t seatNumber);
    // Turns a board position and direction into the local view in place; null pointers are skipped.
    void BoardToView(int32_t* x, int32_t* y, int32_t* direction, int32_t pieceWidth, int32_t pieceHeight);

  private:
    uint32_t serial_;
};

// The model of the open mahjong window, or null.
MahjongGame* GetMahjongGame();
// Opens the window and model of the game when none is open.
void OpenMahjongWindow(uint32_t gameSerial);
void CloseMahjongWindow();
