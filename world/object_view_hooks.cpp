#include "world/object_view_hooks.h"

ObjectViewHooks& TheObjectViewHooks() {
    static ObjectViewHooks hooks;
    return hooks;
}
