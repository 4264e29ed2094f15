#include "view/view_hooks_install.h"

#include "ui/view_hooks.h"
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
}
