// Services of the window framework whose own code is not written yet.
#include "core/stub_trace.h"
#include "ui/ui_hooks_install.h"
#include "ui/waiting_gump.h"
#include "world/ui_hooks.h"

#include <string>

namespace {

void DestroyWindow(Gump* gump) {
    if (gump != nullptr) {
        RecordStubCall("DestroyGump");
    }
}
void ForgetOwnerIf(Gump*, const WorldObject*) {}
void DestroyWindowsOwnedBy(const WorldObject*) {
    RecordStubCall("DestroyGumpsOwnedBy");
}

} // namespace

void InstallUiStubs() {
    WorldUiHooks& world = TheWorldUiHooks();
    world.destroyGump = DestroyWindow;
    world.clearGumpOwnerIf = ForgetOwnerIf;
    world.destroyGumpsOwnedBy = DestroyWindowsOwnedBy;
}
