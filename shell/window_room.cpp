/*
 * Grows the main window when another window needs more room and later puts the old size back.
 * MakeRoomForWindow records the growth that GiveBackRoom undoes, unless the size has changed
 * since.
 */
#include "shell/window_room.h"

#include "core/hook_tables.h"
#include "shell/main_window.h"

#include <algorithm>

namespace {

// The size the main window had before a window needing room grew it, and the size it grew to.
struct Growth {
    bool held = false;
    platform::Size before;
    platform::Size grownTo;
};

Growth& TheGrowth() {
    return ContextObject<Growth>();
}

int32_t RoundUpTo4(int32_t value) {
    return (value + 3) & ~3;
}

} // namespace

platform::Size ClientSizeToHold(platform::Size client, platform::Size needed, platform::Size screen) {
    platform::Size wanted{std::max(client.width, RoundUpTo4(needed.width)),
                          std::max(client.height, RoundUpTo4(needed.height))};
    // The screen limits growth but never shrinks the client area: at 800 wide, needing 1501 on a
    // 1366 screen, 1504 is cut to 1364. A screen size of 0 sets no limit.
    if (screen.width > 0 && screen.height > 0) {
        wanted.width = std::max(client.width, std::min(wanted.width, screen.width & ~3));
        wanted.height = std::max(client.height, std::min(wanted.height, screen.height & ~3));
    }
    return wanted;
}

void MakeRoomForWindow(platform::Size needed) {
    platform::Display& display = platform::TheDisplay();
    if (!TheMainWindowState().resizable || !display.HasMainWindow() || display.IsFullScreen()) {
        return;
    }
    const platform::Size client = display.ClientSize();
    const platform::Size wanted = ClientSizeToHold(client, needed, display.ScreenSize());
    if (wanted == client) {
        return;
    }
    Growth& growth = TheGrowth();
    // A second growth keeps the first size, so giving back returns to where it all began.
    if (!growth.held) {
        growth = {true, client, wanted};
    }
    growth.grownTo = wanted;
    display.SetClientSize(wanted);
}

void GiveBackRoom() {
    Growth& growth = TheGrowth();
    if (!growth.held) {
        return;
    }
    // Dropped before the checks, so a size that is kept now is not given back later.
    growth.held = false;
    platform::Display& display = platform::TheDisplay();
    // A window the player has sized since, or one full screen, keeps its size.
    if (!TheMainWindowState().resizable || !display.HasMainWindow() || display.IsFullScreen() ||
        !(display.ClientSize() == growth.grownTo)) {
        return;
    }
    display.SetClientSize(growth.before);
}
