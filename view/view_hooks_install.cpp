#include "view/view_hooks_install.h"

#include "view/art_entries.h"
#include "world/view_hooks.h"

void InstallViewHooks() {
    TheWorldViewHooks().artEntry = GetArtEntry;
    InstallViewStubs();
}
