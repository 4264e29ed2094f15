/*
 * Connects the world's window requests to the functions that carry them out, so world code can
 * raise, open, update and close windows through plain function pointers. InstallUiHooks has to run
 * before the world relies on those requests.
 */
#include "ui/ui_hooks_install.h"

#include "display/full_screen_made.h"
#include "ui/gump.h"
#include "ui/gump_hit_test.h"
#include "ui/gump_list.h"
#include "ui/gump_manager.h"
#include "ui/gump_updates.h"
#include "ui/owned_windows.h"
#include "world/game_window_requests.h"

namespace {

// The false result tells the caller that the object has no window to raise.
bool BringWindowOfObjectToFront(WorldObject* object) {
    Gump* window = FindGumpForObject(object, false, false, GumpList().front, false);
    if (window == nullptr) {
        return false;
    }
    window->BringToFront(false);
    return true;
}

Gump* OpenWindowForObject(WorldObject* object, int32_t gumpId) {
    return OpenGumpById(object, gumpId);
}

} // namespace

void InstallUiHooks() {
    GameWindowRequests& world = TheGameWindowRequests();
    world.bringObjectWindowToFront = BringWindowOfObjectToFront;
    world.openGumpById = OpenWindowForObject;
    world.updateOverheadGumps = UpdateOverheadGumps;
    world.destroyGump = CloseObjectWindow;
    world.clearGumpOwnerIf = ForgetOwnerIfNamed;
    world.destroyGumpsOwnedBy = CloseWindowsOwnedBy;
    FullScreenMade().Subscribe(CreateGumpDrawingContext);
}
