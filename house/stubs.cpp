// Services of the house designer whose own code is not written yet.
#include "house/house_designer_services.h"

void HouseDesignCache::ApplySizeLimit() {}
void ResetOpenHouseDesignerTool() {}
