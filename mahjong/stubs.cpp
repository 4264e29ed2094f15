// Services of the mahjong table whose own code is not written yet.
#include "core/stub_trace.h"
#include "mahjong/mahjong_game.h"
#include "mahjong/mahjong_hooks_install.h"
#include "world/mahjong_hooks.h"

#include <string>

namespace {

void CloseTableOf(uint32_t) {}

std::string Numbers(std::initializer_list<int64_t> values) {
    std::string text;
    for (const int64_t value : values) {
        text += " " + std::to_string(value);
    }
    return text;
}

} // namespace

void MahjongGame::RefreshWindow() {
    RecordStubCall("MahjongGame::RefreshWindow");
}
void MahjongGame::SortTiles() {
    RecordStubCall("MahjongGame::SortTiles");
}
void MahjongGame::SetOptions(uint32_t options) {
    RecordStubCall("MahjongGame::SetOptions" + Numbers({options}));
}
void MahjongGame::SetDice(uint8_t first, uint8_t second) {
    RecordStubCall("MahjongGame::SetDice" + Numbers({first, second}));
}
void MahjongGame::SetDealer(uint8_t seat) {
    RecordStubCall("MahjongGame::SetDealer" + Numbers({seat}));
}
void MahjongGame::SetDealerPosition(int32_t x, int32_t y) {
    RecordStubCall("MahjongGame::SetDealerPosition" + Numbers({x, y}));
}
void MahjongGame::SetDealerDirection(int32_t direction) {
    RecordStubCall("MahjongGame::SetDealerDirection" + Numbers({direction}));
}
void MahjongGame::SetWallBreakPosition(int32_t x, int32_t y) {
    RecordStubCall("MahjongGame::SetWallBreakPosition" + Numbers({x, y}));
}
void MahjongGame::SetSeat(const MahjongSeat& seat) {
    RecordStubCall("MahjongGame::SetSeat" +
                   Numbers({seat.occupant, seat.state, seat.seatNumber, seat.score, seat.value, seat.flag}) +
                   " " + seat.name);
}
void MahjongGame::ClearSeats() {
    RecordStubCall("MahjongGame::ClearSeats");
}
void MahjongGame::AddSeat(const MahjongSeat& seat) {
    RecordStubCall("MahjongGame::AddSeat" + Numbers({seat.occupant, seat.seatNumber}) + " " + seat.name);
}
void MahjongGame::SetTileState(int32_t tile, uint8_t kind, int32_t x, int32_t y, int32_t z, int32_t direction,
                               uint8_t flags) {
    RecordStubCall("MahjongGame::SetTileState" + Numbers({tile, kind, x, y, z, direction, flags}));
}
void MahjongGame::SetViewRotation(int32_t seatNumber) {
    RecordStubCall("MahjongGame::SetViewRotation" + Numbers({seatNumber}));
}
void MahjongGame::BoardToView(int32_t*, int32_t*, int32_t*, int32_t pieceWidth, int32_t pieceHeight) {
    RecordStubCall("MahjongGame::BoardToView" + Numbers({pieceWidth, pieceHeight}));
}

MahjongGame* GetMahjongGame() {
    return nullptr;
}
void OpenMahjongWindow(uint32_t gameSerial) {
    RecordStubCall("OpenMahjongWindow" + Numbers({gameSerial}));
}
void CloseMahjongWindow() {
    RecordStubCall("CloseMahjongWindow");
}

void InstallMahjongStubs() {
    TheWorldMahjongHooks().closeMahjongTableOf = CloseTableOf;
}
