#include "settings/option_hooks.h"

OptionHooks& TheOptionHooks() {
    static OptionHooks hooks;
    return hooks;
}
