#include "view/view_hooks_install.h"

#include "net/view_hooks.h"
#include "view/game_screen_services.h"
#include "view/land_tiles.h"
#include "view/name_plate_gump.h"
#include "world/object_view_hooks.h"
#include "world/view_hooks.h"

namespace {

void FollowWithNamePlate(Gump* plate) {
    if (auto* namePlate = gump_cast<NamePlateGump>(plate)) {
        namePlate->FollowObject();
    }
}

} // namespace

void InstallViewHooks() {
    TheWorldViewHooks().namePlateFollowObject = FollowWithNamePlate;
    InstallViewStubs();
    TheNetViewHooks().drawGameScreen = DrawGameScreen;
    TheObjectViewHooks().prepareLandTile = PrepareLandTileForView;
}
