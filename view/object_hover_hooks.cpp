#include "view/object_hover_hooks.h"

ObjectHoverHooks& TheObjectHoverHooks() {
    static ObjectHoverHooks hooks;
    return hooks;
}
