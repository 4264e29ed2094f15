#include "view/view_hooks_install.h"

#include "view/art_entries.h"
#include "view/name_plate_gump.h"
#include "view/world_view_services.h"
#include "world/view_hooks.h"

namespace {

void FollowWithNamePlate(Gump* plate) {
    if (auto* namePlate = gump_cast<NamePlateGump>(plate)) {
        namePlate->FollowObject();
    }
}

} // namespace

void InstallViewHooks() {
    WorldViewHooks& world = TheWorldViewHooks();
    world.artEntry = GetArtEntry;
    world.viewWidth = GetViewWidth;
    world.namePlateFollowObject = FollowWithNamePlate;
    InstallViewStubs();
}
