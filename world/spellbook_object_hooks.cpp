#include "world/spellbook_object_hooks.h"

#include "core/hook_tables.h"

SpellbookObjectHooks& TheSpellbookObjectHooks() {
    return HookTable<SpellbookObjectHooks>();
}

int32_t GetSpellbookType(uint16_t graphic) {
    auto hook = TheSpellbookObjectHooks().spellbookType;
    return hook != nullptr ? hook(graphic) : 0;
}

Container* CreateSpellbookObject(uint32_t serial, uint16_t graphic, int8_t increment) {
    auto hook = TheSpellbookObjectHooks().createSpellbook;
    return hook != nullptr ? hook(serial, graphic, increment) : nullptr;
}
