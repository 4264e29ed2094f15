#pragma once

#include "mahjong/mahjong_geometry.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The window that shows one piece of the table. The model tells it when the piece changed and
// when the piece goes away.
class MahjongPieceWindow {
  public:
    virtual void UpdateFromModel() = 0;
    // Placed at the view position at once, without gliding there.
    virtual void JumpTo(int32_t x, int32_t y) = 0;
    // The piece is going: the window forgets it and closes.
    virtual void DetachModel() = 0;

  protected:
    ~MahjongPieceWindow() = default;
};

struct MahjongTile;

// The table window as the model sees it.
class MahjongTableView {
  public:
    virtual void RefreshFromModel() = 0;
    // Brings the table's windows to the front in their stacking order; the tiles come highest first.
    virtual void Restack(const std::vector<const MahjongTile*>& tilesHighestFirst) = 0;

  protected:
    ~MahjongTableView() = default;
};

inline constexpr uint8_t MahjongFaceUp = 0x10;

// One tile; the dealer marker has the same fields, its number being the dealer's board seat.
struct MahjongTile {
    MahjongPieceWindow* window = nullptr;
    uint8_t number = 0;
    uint8_t kind = 0;
    MahjongPoint position;
    uint8_t direction = 0;
    uint8_t flags = 0;

    uint8_t GetNumber() const { return number; }
    uint8_t GetKind() const { return kind; }
    uint8_t GetDirection() const { return direction; }
    uint8_t GetFlags() const { return flags; }
    MahjongPoint GetPosition() const { return position; }
    bool IsFaceUp() const { return (flags & MahjongFaceUp) != 0; }
};
using MahjongDealerMarker = MahjongTile;

struct MahjongWallBreakMarker {
    MahjongPieceWindow* window = nullptr;
    MahjongPoint position;
};

// One seat at the table, its number in the view frame.
struct MahjongSeat {
    static constexpr size_t NameCharacters = 29;

    uint32_t serial = 0;
    // 1 or 2 when occupied; 1 also holds the table controls.
    uint8_t state = 0;
    uint8_t seatNumber = 0;
    uint32_t score = 0;
    uint32_t flags = 0;
    std::string name;
    uint8_t nameFlags = 0;

    uint32_t GetSerial() const { return serial; }
    uint32_t GetScore() const { return score; }
    uint32_t GetFlags() const { return flags; }
    const std::string& GetName() const { return name; }
    uint8_t GetNameFlags() const { return nameFlags; }
    bool IsStateOne() const { return state == 1; }
    bool IsOccupied() const { return state == 1 || state == 2; }
    uint8_t* SeatNumberPtr() { return &seatNumber; }
};

// The model of the open mahjong table: its seats, its 136 tiles, the dice and the markers, turned
// into the view of the player's seat. Positions and directions are kept in the view frame; the
// server speaks in the board frame.
class MahjongGame {
  public:
    static constexpr int32_t TileCount = 136;

    explicit MahjongGame(uint32_t gameSerial);
    ~MahjongGame();
    MahjongGame(const MahjongGame&) = delete;
    MahjongGame& operator=(const MahjongGame&) = delete;

    uint32_t Serial() const { return serial_; }
    void SetView(MahjongTableView* view) { view_ = view; }

    uint8_t GetOptions() const { return options_; }
    void SetOptions(uint32_t options) { options_ = static_cast<uint8_t>(options & 0xFF); }
    void SetDice(uint8_t first, uint8_t second) { dice_ = {first, second}; }
    std::array<uint8_t, 2> GetDice() const { return dice_; }
    uint8_t ViewRotation() const { return rotation_; }

    void SetDealer(uint8_t boardSeat);
    void SetDealerPosition(int32_t x, int32_t y);
    void SetDealerDirection(int32_t direction);
    void SetWallBreakPosition(int32_t x, int32_t y);
    MahjongDealerMarker& Dealer() { return dealer_; }
    const MahjongDealerMarker& Dealer() const { return dealer_; }
    MahjongWallBreakMarker& WallBreak() { return wallBreak_; }
    const MahjongWallBreakMarker& WallBreak() const { return wallBreak_; }

    // Unknown numbers change nothing.
    void SetTileState(int32_t tile, uint8_t kind, MahjongPoint position, int32_t direction, uint8_t flags);
    MahjongTile* FindTile(int32_t number);
    const std::vector<std::unique_ptr<MahjongTile>>& Tiles() const { return tiles_; }

    void ClearSeats() { seats_.clear(); }
    void AddSeat(const MahjongSeat& seat);
    // Replaces the first seat with the same number, or appends it.
    void SetSeat(const MahjongSeat& seat);
    const MahjongSeat* FindSeatByNumber(int32_t seatNumber) const;
    const MahjongSeat* FindLocalSeat() const;
    const MahjongSeat* FindSeatBySerial(uint32_t serial) const;
    const std::vector<std::unique_ptr<MahjongSeat>>& Seats() const { return seats_; }
    // The local player holds a seat, and one of state 1.
    bool LocalPlayerSeated() const { return FindLocalSeat() != nullptr; }
    bool LocalPlayerControls() const;

    void RefreshWindow();
    void SortTiles();

    // Turns the view so that the board seat lies at the bottom; every piece is carried along.
    void SetViewRotation(int32_t boardSeat);
    // Frame conversions in place; x and y may be absent, and then only the direction turns.
    void BoardToView(int32_t* x, int32_t* y, int32_t* direction, int32_t width, int32_t height) const;
    void ViewToBoard(int32_t* x, int32_t* y, int32_t* direction, int32_t width, int32_t height) const;

    // The player's requests; each checks what it can, sends and, for moved pieces, changes the model
    // at once without waiting for the server.
    void RequestMoveTile(int32_t tile, MahjongPoint position);
    void RequestRotateTile(int32_t tile);
    void RequestFlipTile(int32_t tile);
    void SendTileMove(int32_t tile, int32_t direction, bool faceUp, MahjongPoint position);
    void RequestMoveDealer(MahjongPoint position);
    void RequestRotateDealer();
    void RequestPassDealer();
    void SendDealerMove(int32_t direction, int32_t boardSeat, MahjongPoint position);
    void SendWallBreakMove(MahjongPoint position);
    void SendGiveScore(int32_t viewSeat, uint32_t amount);
    void SendLeave();
    void SendRollDice();
    void SendPanelCommand0C();
    void SendPanelCommand0D();
    void SendSeatCommand0F(int32_t viewSeat);
    void SendSeatCommand10(int32_t viewSeat);
    void SetOptionBit0(bool on);
    void SetOptionBit1(bool on);
    void SendSeatOption(bool on);

  private:
    void CreateTiles();
    void ConvertPieces(bool toBoard);
    int32_t ViewSeatToBoard(int32_t viewSeat) const;
    void UpdateWindow(MahjongPieceWindow* window);

    uint32_t serial_;
    MahjongTableView* view_ = nullptr;
    uint8_t options_ = 0;
    std::array<uint8_t, 2> dice_{1, 1};
    uint8_t rotation_ = 1;
    MahjongDealerMarker dealer_;
    MahjongWallBreakMarker wallBreak_;
    std::vector<std::unique_ptr<MahjongTile>> tiles_;
    std::vector<std::unique_ptr<MahjongSeat>> seats_;
};

// The model of the open mahjong window, or null.
MahjongGame* GetMahjongGame();
// Opens the window and model of the game when none is open.
void OpenMahjongWindow(uint32_t gameSerial);
// Closes the window without telling the server: the model goes first.
void CloseMahjongWindow();
// Closes any open window as the player would, which tells the server that table was left, and opens
// one for the game.
void ReopenMahjongWindow(uint32_t gameSerial);
