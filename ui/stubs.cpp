// Services of the window framework whose own code is not written yet.
#include "core/stub_trace.h"
#include "net/config_file_hooks.h"
#include "ui/desktop_layout.h"
#include "ui/gump_updates.h"
#include "ui/ui_hooks_install.h"
#include "ui/waiting_gump.h"
#include "world/ui_hooks.h"

#include <string>

void SaveDesktop() {
    RecordStubCall("SaveDesktop");
}

void LoadDesktop() {
    RecordStubCall("LoadDesktop");
    ReloadSkillGroups();
}

bool IsContainerReopenWaiting() {
    return false;
}
void ReopenNextSavedContainer() {
    RecordStubCall("ReopenNextSavedContainer");
}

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

void ClearSavedContainers() {
    RecordStubCall("ClearSavedContainers");
}

void InstallUiStubs() {
    WorldUiHooks& world = TheWorldUiHooks();
    world.destroyGump = DestroyWindow;
    world.clearGumpOwnerIf = ForgetOwnerIf;
    world.destroyGumpsOwnedBy = DestroyWindowsOwnedBy;
}
