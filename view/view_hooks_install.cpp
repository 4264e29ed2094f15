#include "view/view_hooks_install.h"

#include "view/art_entries.h"
#include "view/world_view_services.h"
#include "world/view_hooks.h"

void InstallViewHooks() {
    WorldViewHooks& hooks = TheWorldViewHooks();
    hooks.artEntry = GetArtEntry;
    hooks.viewWidth = GetViewWidth;
    hooks.viewHeight = GetViewHeight;
    InstallViewStubs();
}
