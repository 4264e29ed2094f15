/*
 * Forwards the ability book's questions, and its selection of an ability, to the static functions
 * of WeaponAbility. The book works against the AbilitySource interface, so it needs no knowledge
 * of where the data lives.
 */
#include "windows/books/ability_source.h"

#include "windows/books/spell_table.h"
#include "windows/desktop/window_openers.h"

namespace {

class GameAbilities final : public AbilitySource {
  public:
    const char* Name(int ability) const override { return WeaponAbility::Name(ability); }
    int IconArt(int ability) const override { return WeaponAbility::IconGumpId(ability); }
    int NameCliloc(int ability) const override { return WeaponAbility::NameCliloc(ability); }
    int TooltipCliloc(int ability) const override { return WeaponAbility::TooltipCliloc(ability); }
    int PrimaryIconArt() const override { return WeaponAbility::PrimaryIconGumpId(); }
    int SecondaryIconArt() const override { return WeaponAbility::SecondaryIconGumpId(); }
    int32_t CurrentPrimary() const override { return WeaponAbility::CurrentPrimary(); }
    int32_t CurrentSecondary() const override { return WeaponAbility::CurrentSecondary(); }
    void Select(int32_t ability) const override { WeaponAbility::Select(ability); }
    int WeaponsWith(int ability, int* weapons) const override {
        return WeaponAbility::WeaponsWith(ability, weapons);
    }
};

} // namespace

// The adapter has no fields, so one shared object serves all callers. It is built on the first
// call and lives until the program ends, so the reference may be kept.
const AbilitySource& GameAbilitySource() {
    static const GameAbilities source;
    return source;
}
