// Services of the world view whose own code is not written yet.
#include "core/stub_trace.h"
#include "display/view_hooks.h"
#include "gfx/geometry.h"
#include "resources/view_hooks.h"
#include "settings/option_hooks.h"
#include "ui/view_hooks.h"
#include "view/game_screen_services.h"
#include "view/lighting_passes.h"
#include "view/name_plate_gump.h"
#include "view/play_effects.h"
#include "view/server_effects.h"
#include "view/transparency_circle.h"
#include "view/view_hooks_install.h"
#include "view/world_view_services.h"
#include "world/mobile.h"
#include "world/object_view_hooks.h"
#include "world/view_hooks.h"

#include <string>
#include <vector>

void ClearAllOverheadTexts() {
    RecordStubCall("ClearAllOverheadTexts");
}

namespace {

void ComputeMobileAnimatedBounds(Mobile*) {}
bool MountIconRectOf(const Mobile*, Rect&) {
    return false;
}

} // namespace

void InstallViewStubs() {
    ObjectViewHooks& objects = TheObjectViewHooks();
    objects.computeAnimatedBounds = ComputeMobileAnimatedBounds;
    objects.mountIconRect = MountIconRectOf;
}
