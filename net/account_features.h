#pragma once

#include <cstdint>

// The account's feature bits and character-list flags.
class AccountFeatures {
  public:
    // kind 1: the anim2 pair may be used, 2: the anim3 pair, 3: the anim4 pair.
    static bool IsEnabled(int32_t kind);
    // The flags of the character list; bit 5 enables the weapon abilities.
    static uint32_t CharacterListFlags();
};
