#pragma once

#include <cstdint>

// The account's feature bits and character-list flags, which the packet handlers keep. They fill
// these at start-up; an empty hook answers as for an account without feature bits: only kind 3,
// which needs none, is on, and no character-list flag is set.
struct AccountFeatureHooks {
    bool (*isEnabled)(int32_t kind) = nullptr;
    uint32_t (*characterListFlags)() = nullptr;
};
AccountFeatureHooks& TheAccountFeatureHooks();

class AccountFeatures {
  public:
    // kind 1: the anim2 pair may be used, 2: the anim3 pair, 3: the anim4 pair.
    static bool IsEnabled(int32_t kind);
    // The flags of the character list; bit 5 enables the weapon abilities.
    static uint32_t CharacterListFlags();
    // What the handlers keep: the flags of the character list 0xA9 and the feature word of 0xB9.
    static void SetCharacterListFlags(uint32_t flags);
    static void SetFeatureWord(uint32_t word);
};
