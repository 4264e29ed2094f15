// Services of the world view whose own code is not written yet.
#include "core/stub_trace.h"
#include "display/view_hooks.h"
#include "gfx/geometry.h"
#include "login/login_flow.h"
#include "resources/view_hooks.h"
#include "settings/option_hooks.h"
#include "ui/view_hooks.h"
#include "view/game_screen_services.h"
#include "view/lighting_passes.h"
#include "view/name_plate_gump.h"
#include "view/object_picking.h"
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

void CreateStartupWindows() {
    OpenMainMenu();
}

void StepAlongPath() {
    RecordStubCall("StepAlongPath");
}
void ClearHighlightedObject() {}

uint32_t ServerObjectSerialAtScreenPoint(int32_t, int32_t) {
    return 0;
}
uint32_t PopupHelpCandidateAtScreenPoint(int32_t, int32_t) {
    return 0;
}
bool WorldObjectExists(uint32_t) {
    return false;
}
bool LandTileAtScreenPoint(int32_t, int32_t, int32_t&, int32_t&) {
    return false;
}

void PlayMusic(int32_t song, int32_t, int32_t) {
    RecordStubCall("PlayMusic " + std::to_string(song));
}
void ClearAllOverheadTexts() {
    RecordStubCall("ClearAllOverheadTexts");
}

namespace {

void ComputeMobileAnimatedBounds(Mobile*) {}
bool MountIconRectOf(const Mobile*, Rect&) {
    return false;
}

void ForgetObject(const WorldObject*) {}
WorldObject* PickAtScreen(int32_t, int32_t, bool) {
    return nullptr;
}

} // namespace

void LayoutGameAreaEdges() {}

void InstallViewStubs() {
    ObjectViewHooks& objects = TheObjectViewHooks();
    objects.computeAnimatedBounds = ComputeMobileAnimatedBounds;
    objects.mountIconRect = MountIconRectOf;

    WorldViewHooks& world = TheWorldViewHooks();
    world.pickObjectAtScreen = PickAtScreen;
    world.forgetViewObject = ForgetObject;
    OptionHooks& options = TheOptionHooks();
    options.layoutGameAreaEdges = LayoutGameAreaEdges;
}
