#include "settings/option_changed.h"

#include "core/hook_tables.h"

OptionChangedEvent& OptionChanged() {
    return HookTable<OptionChangedEvent>();
}
