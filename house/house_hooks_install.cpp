#include "house/house_hooks_install.h"

#include "house/house_design_cache.h"
#include "settings/option_hooks.h"
#include "ui/desktop_hooks.h"

void InstallHouseHooks() {
    TheOptionHooks().applyHouseCacheSizeLimit = HouseDesignCache::ApplySizeLimit;
    DesktopHooks& desktop = TheDesktopHooks();
    desktop.loadHouseDesigns = HouseDesignCache::Load;
    desktop.saveHouseDesigns = HouseDesignCache::Save;
    InstallHouseStubs();
}
