#include "ui/damage_number_hooks.h"

#include "core/hook_tables.h"

DamageNumberHooks& TheDamageNumberHooks() {
    return HookTable<DamageNumberHooks>();
}

void UpdateDamageNumbersPosition(Gump* numbers) {
    if (auto hook = TheDamageNumberHooks().updateDamageNumbersPosition) {
        hook(numbers);
    }
}

void PlaceDamageNumbersOverMobile(Gump* numbers) {
    if (auto hook = TheDamageNumberHooks().placeDamageNumbersOverMobile) {
        hook(numbers);
    }
}
