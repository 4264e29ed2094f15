#pragma once

#include <cstdint>

// Where the ability book reads the weapon abilities and where it selects one.
class AbilitySource {
  public:
    virtual ~AbilitySource() = default;

    virtual const char* Name(int ability) const = 0;
    virtual int IconArt(int ability) const = 0;
    virtual int NameCliloc(int ability) const = 0;
    virtual int TooltipCliloc(int ability) const = 0;
    virtual int PrimaryIconArt() const = 0;
    virtual int SecondaryIconArt() const = 0;
    virtual int32_t CurrentPrimary() const = 0;
    virtual int32_t CurrentSecondary() const = 0;
    virtual void Select(int32_t ability) const = 0;
    // The static tile graphics of the weapons that carry the ability; the count.
    virtual int WeaponsWith(int ability, int* weapons) const = 0;
};

// The game's own weapon abilities.
const AbilitySource& GameAbilitySource();
