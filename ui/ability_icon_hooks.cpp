#include "ui/ability_icon_hooks.h"

#include "core/hook_tables.h"

AbilityIconHooks& TheAbilityIconHooks() {
    return HookTable<AbilityIconHooks>();
}

int32_t CurrentWeaponAbility(bool primary) {
    auto hook = TheAbilityIconHooks().currentWeaponAbility;
    return hook != nullptr ? hook(primary) : 0;
}

int32_t WeaponAbilityIconArt(int32_t ability) {
    auto hook = TheAbilityIconHooks().weaponAbilityIconArt;
    return hook != nullptr ? hook(ability) : -1;
}

int32_t WeaponAbilityName(int32_t ability) {
    auto hook = TheAbilityIconHooks().weaponAbilityNameCliloc;
    return hook != nullptr ? hook(ability) : 0;
}

int32_t ChosenWeaponAbility() {
    auto hook = TheAbilityIconHooks().selectedWeaponAbility;
    return hook != nullptr ? hook() : 0;
}

void ChooseWeaponAbility(int32_t ability) {
    if (auto hook = TheAbilityIconHooks().selectWeaponAbility) {
        hook(ability);
    }
}
