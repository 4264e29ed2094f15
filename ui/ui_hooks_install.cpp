#include "ui/ui_hooks_install.h"

#include "display/ui_hooks.h"
#include "ui/gump.h"
#include "ui/gump_hit_test.h"
#include "ui/gump_list.h"
#include "ui/gump_manager.h"
#include "ui/gump_updates.h"
#include "ui/owned_windows.h"
#include "world/ui_hooks.h"

namespace {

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
    WorldUiHooks& world = TheWorldUiHooks();
    world.bringObjectWindowToFront = BringWindowOfObjectToFront;
    world.openGumpById = OpenWindowForObject;
    world.updateOverheadGumps = UpdateOverheadGumps;
    world.destroyGump = CloseObjectWindow;
    world.clearGumpOwnerIf = ForgetOwnerIfNamed;
    world.destroyGumpsOwnedBy = CloseWindowsOwnedBy;
    TheDisplayUiHooks().createGumpDrawingContext = CreateGumpDrawingContext;
}
