#include "view/world_click_hooks.h"

WorldClickHooks& TheWorldClickHooks() {
    static WorldClickHooks hooks;
    return hooks;
}
