#include "view/view_hooks_install.h"

#include "ui/view_hooks.h"
#include "view/art_entries.h"
#include "view/name_plate_gump.h"
#include "world/view_hooks.h"

namespace {

void FollowObject(Gump* gump) {
    if (auto* plate = gump_cast<NamePlateGump>(gump)) {
        plate->FollowObject();
    }
}

} // namespace

void InstallViewHooks() {
    TheWorldViewHooks().artEntry = GetArtEntry;
    TheUiViewHooks().followNamePlateObject = FollowObject;
    InstallViewStubs();
}
