/*
 * Opens, closes and finds the one mahjong table window, with the game reached through it and null
 * when there is none. The installed hooks look the window up each time they fire instead of
 * keeping a pointer, so they stay valid across closing and reopening.
 */
#include "mahjong/mahjong_board_gump.h"
#include "mahjong/mahjong_game.h"
#include "mahjong/mahjong_hooks_install.h"

#include "windows/properties/property_list_arrived.h"
#include "world/game_window_requests.h"

MahjongGame* GetMahjongGame() {
    MahjongBoardGump* window = TheMahjongWindow();
    return window != nullptr ? window->Game() : nullptr;
}

void OpenMahjongWindow(uint32_t gameSerial) {
    if (TheMahjongWindow() != nullptr) {
        return;
    }
    (new MahjongBoardGump(gameSerial))->Link(nullptr);
}

void CloseMahjongWindow() {
    if (MahjongBoardGump* window = TheMahjongWindow()) {
        // The model has to be dropped before Close; the other closing paths here leave it in
        // place.
        window->DropModelQuietly();
        window->Close();
    }
}

void ReopenMahjongWindow(uint32_t gameSerial) {
    if (MahjongBoardGump* window = TheMahjongWindow()) {
        window->Close();
    }
    // This relies on TheMahjongWindow returning null once Close is done, as OpenMahjongWindow
    // returns early otherwise.
    OpenMahjongWindow(gameSerial);
}

void InstallMahjongHooks() {
    // A table whose object leaves the world takes its window along.
    TheGameWindowRequests().closeMahjongTableOf = [](uint32_t serial) {
        if (MahjongBoardGump* window = TheMahjongWindow();
            window != nullptr && window->Game() != nullptr && window->Game()->Serial() == serial) {
            window->Close();
        }
    };
    // A seat's player described anew redraws the table that names him.
    PropertyListArrived().Subscribe([](uint32_t serial) {
        if (MahjongGame* game = GetMahjongGame();
            game != nullptr && game->FindSeatBySerial(serial) != nullptr) {
            game->RefreshWindow();
        }
    });
}
