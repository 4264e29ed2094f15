// Services of the mahjong table whose own code is not written yet.
#include "core/stub_trace.h"
#include "mahjong/mahjong_game.h"
#include "mahjong/mahjong_hooks_install.h"
#include "world/mahjong_hooks.h"

#include <string>

namespace {

// Fills the world's hook with a function that does nothing; unlike the stubs below, it records no
// call.
void CloseTableOf(uint32_t) {}

} // namespace

// Callers are told that no game is open, whatever was requested before.
MahjongGame* GetMahjongGame() {
    return nullptr;
}
void OpenMahjongWindow(uint32_t gameSerial) {
    // For serial 7 the recorded text is "OpenMahjongWindow 7".
    RecordStubCall("OpenMahjongWindow " + std::to_string(gameSerial));
}
void CloseMahjongWindow() {
    RecordStubCall("CloseMahjongWindow");
}
void ReopenMahjongWindow(uint32_t gameSerial) {
    RecordStubCall("ReopenMahjongWindow " + std::to_string(gameSerial));
}

void InstallMahjongStubs() {
    TheWorldMahjongHooks().closeMahjongTableOf = CloseTableOf;
}
