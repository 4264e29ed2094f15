#include "view/view_hooks_install.h"

#include "net/view_hooks.h"
#include "ui/view_hooks.h"
#include "view/game_screen_services.h"
#include "view/name_plate_gump.h"

namespace {

void FollowObject(Gump* gump) {
    if (auto* plate = gump_cast<NamePlateGump>(gump)) {
        plate->FollowObject();
    }
}

} // namespace

void InstallViewHooks() {
    TheUiViewHooks().followNamePlateObject = FollowObject;
    InstallViewStubs();
    TheNetViewHooks().drawGameScreen = DrawGameScreen;
}
