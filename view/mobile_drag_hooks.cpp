#include "view/mobile_drag_hooks.h"

MobileDragHooks& TheMobileDragHooks() {
    static MobileDragHooks hooks;
    return hooks;
}
