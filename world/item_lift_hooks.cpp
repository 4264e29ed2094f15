#include "world/item_lift_hooks.h"

ItemLiftHooks& TheItemLiftHooks() {
    static ItemLiftHooks hooks;
    return hooks;
}
