#pragma once

#include <cstdint>

// What the server says the account may use: the feature word of 0xB9 and the flags of the
// character list 0xA9. Both start empty at every program start; the login handlers set them.
struct AccountFeatureState {
    uint32_t ServerFeatureWord = 0;
    // The character list's flags as kept: bits 0 and 2 to 7. Bit 1 is not kept here; it says whether
    // the server keeps the configuration files and goes to their switch (settings/configuration_files.h).
    uint32_t CharacterListFlags = 0;
};
AccountFeatureState& TheAccountFeatureState();
void ResetAccountFeatures();

// Bits of CharacterListFlags.
namespace CharacterListFlag {
constexpr uint32_t ServerConfigFiles = 0x02; // passed on, not kept
constexpr uint32_t OneSlot = 0x10;
constexpr uint32_t SixSlots = 0x40; // with feature bit 0x20
} // namespace CharacterListFlag

class AccountFeatures {
  public:
    static void SetCharacterListFlags(uint32_t flags);
    static void SetFeatureWord(uint32_t word);
    // The feature word shares a bit with the mask.
    static bool HasBits(uint32_t mask);
    // kind 1: the anim2 pair may be used, 2: the anim3 pair, 3: the anim4 pair (always).
    static bool IsEnabled(int32_t kind);
    // 1, 5 or 6.
    static int32_t CharacterSlots();
    static uint32_t CharacterListFlags();
};
