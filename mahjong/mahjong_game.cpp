/*
 * Holds the table model in the view frame and tells the attached windows when a piece changes.
 * Setters store a value and then notify that piece's window, while RefreshWindow and SortTiles go
 * to the table view and do nothing without one. BoardToView and ViewToBoard are inverses that
 * depend on the current rotation, so the rotation may change only between a conversion back to the
 * board and a new one to the view. Tiles and seats are owned here; windows and the view are plain
 * pointers that others own.
 */
#include "mahjong/mahjong_game.h"

#include "world/player_session.h"

#include <algorithm>

namespace {

constexpr int32_t TilesPerGroup = 34;
constexpr int32_t TilesPerLayer = 17;
constexpr int16_t PileCentre = 323;
// The direction of each group of 34 tiles in the fresh pile.
constexpr std::array<uint8_t, 4> GroupDirections{3, 1, 0, 2};

} // namespace

MahjongGame::MahjongGame(uint32_t gameSerial) : serial_(gameSerial) {
    CreateTiles();
}

// Detaches the windows while the pieces still exist, since the members are destroyed only after
// this body has run.
MahjongGame::~MahjongGame() {
    for (const auto& tile : tiles_) {
        if (tile->window != nullptr) {
            tile->window->DetachModel();
        }
    }
    if (dealer_.window != nullptr) {
        dealer_.window->DetachModel();
    }
    if (wallBreak_.window != nullptr) {
        wallBreak_.window->DetachModel();
    }
}

void MahjongGame::CreateTiles() {
    tiles_.clear();
    for (int32_t n = 0; n < TileCount; ++n) {
        auto tile = std::make_unique<MahjongTile>();
        tile->number = static_cast<uint8_t>(n);
        // Each group of 34 forms two layers of 17 at one spot. Tile 51 is in group 1 at index 17,
        // so it gets direction 1 and level 1.
        tile->position = {PileCentre, PileCentre, static_cast<int16_t>((n % TilesPerGroup) / TilesPerLayer)};
        tile->direction = GroupDirections[static_cast<size_t>(n / TilesPerGroup)];
        tiles_.push_back(std::move(tile));
    }
}

void MahjongGame::UpdateWindow(MahjongPieceWindow* window) {
    if (window != nullptr) {
        window->UpdateFromModel();
    }
}

// The number stays a board seat even though the marker's position and direction are in the view
// frame, so a rotation leaves it alone.
void MahjongGame::SetDealer(uint8_t boardSeat) {
    dealer_.number = boardSeat;
    UpdateWindow(dealer_.window);
}

void MahjongGame::SetDealerPosition(int32_t x, int32_t y) {
    dealer_.position = {static_cast<int16_t>(x), static_cast<int16_t>(y), 0};
    UpdateWindow(dealer_.window);
}

void MahjongGame::SetDealerDirection(int32_t direction) {
    dealer_.direction = static_cast<uint8_t>(direction);
    UpdateWindow(dealer_.window);
}

void MahjongGame::SetWallBreakPosition(int32_t x, int32_t y) {
    wallBreak_.position = {static_cast<int16_t>(x), static_cast<int16_t>(y), 0};
    UpdateWindow(wallBreak_.window);
}

MahjongTile* MahjongGame::FindTile(int32_t number) {
    for (const auto& tile : tiles_) {
        if (tile->number == number) {
            return tile.get();
        }
    }
    return nullptr;
}

void MahjongGame::SetTileState(int32_t number, uint8_t kind, MahjongPoint position, int32_t direction,
                               uint8_t flags) {
    MahjongTile* tile = FindTile(number);
    if (tile == nullptr) {
        return;
    }
    tile->kind = kind;
    tile->position = position;
    tile->direction = static_cast<uint8_t>(direction);
    tile->flags = flags;
    UpdateWindow(tile->window);
}

void MahjongGame::AddSeat(const MahjongSeat& seat) {
    seats_.push_back(std::make_unique<MahjongSeat>(seat));
}

// Matches on the number alone, occupied or not. The old seat object is destroyed on replacement,
// so pointers obtained earlier from the find methods must not be kept across this call.
void MahjongGame::SetSeat(const MahjongSeat& seat) {
    for (auto& kept : seats_) {
        if (kept->seatNumber == seat.seatNumber) {
            kept = std::make_unique<MahjongSeat>(seat);
            return;
        }
    }
    AddSeat(seat);
}

// Takes a view seat number and skips unoccupied seats, so null also means that the seat is there
// but empty.
const MahjongSeat* MahjongGame::FindSeatByNumber(int32_t seatNumber) const {
    for (const auto& seat : seats_) {
        if (seat->IsOccupied() && seat->seatNumber == seatNumber) {
            return seat.get();
        }
    }
    return nullptr;
}

const MahjongSeat* MahjongGame::FindLocalSeat() const {
    const uint32_t player = ThePlayerSession().PlayerSerial;
    // Serial 0 means that there is no player; without this test it could match a seat whose serial
    // is 0.
    if (player == 0) {
        return nullptr;
    }
    for (const auto& seat : seats_) {
        if (seat->IsOccupied() && seat->serial == player) {
            return seat.get();
        }
    }
    return nullptr;
}

// Unlike the other two searches this one ignores the state, so it can return an unoccupied seat.
const MahjongSeat* MahjongGame::FindSeatBySerial(uint32_t serial) const {
    for (const auto& seat : seats_) {
        if (seat->serial == serial) {
            return seat.get();
        }
    }
    return nullptr;
}

bool MahjongGame::LocalPlayerControls() const {
    const MahjongSeat* seat = FindLocalSeat();
    return seat != nullptr && seat->IsStateOne();
}

void MahjongGame::RefreshWindow() {
    if (view_ != nullptr) {
        view_->RefreshFromModel();
    }
}

void MahjongGame::SortTiles() {
    if (view_ == nullptr) {
        return;
    }
    std::vector<const MahjongTile*> order;
    order.reserve(tiles_.size());
    for (const auto& tile : tiles_) {
        order.push_back(tile.get());
    }
    // Highest level first, as Restack expects. The stable sort keeps tiles of equal level in
    // number order, so their stacking does not change from one call to the next.
    std::stable_sort(order.begin(), order.end(), [](const MahjongTile* a, const MahjongTile* b) {
        return a->position.z > b->position.z;
    });
    view_->Restack(order);
}

void MahjongGame::BoardToView(int32_t* x, int32_t* y, int32_t* direction, int32_t width,
                              int32_t height) const {
    if (x != nullptr && y != nullptr) {
        // The size belongs to the direction before the turn, because a turn makes another corner
        // of the piece its top left one. With rotation 0 an upright tile at (100, 200) goes to
        // (200, 670 - 100 - 20) = (200, 550) and its direction from 1 to 2.
        const MahjongPieceSize size = GetPieceSize(*direction, width, height);
        const int32_t bx = *x;
        const int32_t by = *y;
        switch (rotation_) {
        case 0:
            *x = by;
            *y = MahjongBoardSize - bx - size.width;
            break;
        case 2:
            *x = MahjongBoardSize - by - size.height;
            *y = bx;
            break;
        case 3:
            *x = MahjongBoardSize - bx - size.width;
            *y = MahjongBoardSize - by - size.height;
            break;
        // Rotation 1 is the identity: positions stay, and the direction formula adds and subtracts
        // 1.
        default:
            break;
        }
    }
    *direction = Mod4(*direction - rotation_ + 1);
}

void MahjongGame::ViewToBoard(int32_t* x, int32_t* y, int32_t* direction, int32_t width,
                              int32_t height) const {
    if (x != nullptr && y != nullptr) {
        // Here the size comes from the view direction. The tile at (200, 550) with direction 2 is
        // 30 by 20, so rotation 0 gives back (670 - 550 - 20, 200) = (100, 200) and direction 1.
        const MahjongPieceSize size = GetPieceSize(*direction, width, height);
        const int32_t vx = *x;
        const int32_t vy = *y;
        switch (rotation_) {
        case 0:
            *x = MahjongBoardSize - vy - size.height;
            *y = vx;
            break;
        case 2:
            *x = vy;
            *y = MahjongBoardSize - vx - size.width;
            break;
        case 3:
            *x = MahjongBoardSize - vx - size.width;
            *y = MahjongBoardSize - vy - size.height;
            break;
        default:
            break;
        }
    }
    *direction = Mod4(*direction + rotation_ - 1);
}

// Converts the tiles, the dealer marker and the wall break in place with the current rotation;
// levels and seat numbers are untouched. Running it twice in the same direction would turn the
// pieces twice.
void MahjongGame::ConvertPieces(bool toBoard) {
    const auto convert = [this, toBoard](MahjongPoint& position, int32_t& direction, int32_t width,
                                         int32_t height) {
        int32_t x = position.x;
        int32_t y = position.y;
        if (toBoard) {
            ViewToBoard(&x, &y, &direction, width, height);
        } else {
            BoardToView(&x, &y, &direction, width, height);
        }
        position.x = static_cast<int16_t>(x);
        position.y = static_cast<int16_t>(y);
    };
    for (const auto& tile : tiles_) {
        int32_t direction = tile->direction;
        convert(tile->position, direction, MahjongTileWidth, MahjongTileHeight);
        tile->direction = static_cast<uint8_t>(direction);
        UpdateWindow(tile->window);
    }
    int32_t dealerDirection = dealer_.direction;
    convert(dealer_.position, dealerDirection, MahjongDealerWidth, MahjongDealerHeight);
    dealer_.direction = static_cast<uint8_t>(dealerDirection);
    UpdateWindow(dealer_.window);
    // The wall break marker is square and stores no direction, so any valid one gives the right
    // size and the turned result is dropped.
    int32_t wallBreakDirection = 0;
    convert(wallBreak_.position, wallBreakDirection, MahjongWallBreakSize, MahjongWallBreakSize);
    UpdateWindow(wallBreak_.window);
}

void MahjongGame::SetViewRotation(int32_t boardSeat) {
    // Must run before the rotation changes, because the stored positions can only be undone with
    // the rotation that produced them.
    ConvertPieces(true);
    rotation_ = static_cast<uint8_t>(Mod4(boardSeat));
    ConvertPieces(false);
}

int32_t MahjongGame::ViewSeatToBoard(int32_t viewSeat) const {
    int32_t seat = viewSeat;
    // A seat turns like a direction, and without coordinates the size is not used. With rotation
    // 3, view seat 1 gives (1 + 3 - 1) % 4 = board seat 3.
    ViewToBoard(nullptr, nullptr, &seat, 0, 0);
    return seat;
}
