// Services of the house designer whose own code is not written yet.
#include "house/house_designer_services.h"

void HouseDesignCache::ApplySizeLimit() {}
void ResetOpenHouseDesignerTool() {}

#include "house/house_hooks_install.h"
#include "settings/option_hooks.h"

void InstallHouseStubs() {
    TheOptionHooks().applyHouseCacheSizeLimit = HouseDesignCache::ApplySizeLimit;
}
