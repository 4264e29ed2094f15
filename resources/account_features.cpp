/*
 * Keeps what the server allows the account in one state object and answers questions from it. The
 * setters overwrite the kept words whole, and the queries work out their answer anew at each call,
 * so a new word takes effect at once. While both words are zero there are five character slots and
 * only kind 3 is enabled.
 */
#include "resources/account_features.h"

#include "core/call_hook.h"
#include "core/hook_tables.h"
#include "resources/data_file_table.h"
#include "settings/configuration_files.h"

namespace {

// The seven flags of the character list that are kept: bits 0 and 2 to 7.
constexpr uint32_t KeptListFlags = 0xFD;

constexpr uint32_t Anim2Feature = 0x08;
constexpr uint32_t Anim3Feature = 0x10;
constexpr uint32_t SixSlotsFeature = 0x20;

// File ids of the additional animation sets, index then data.
constexpr int Anim2Index = 35, Anim2Data = 36;
constexpr int Anim3Index = 37, Anim3Data = 38;

bool BothPresent(int indexFile, int dataFile) {
    return IsFilePresent(indexFile) && IsFilePresent(dataFile);
}

} // namespace

AccountFeatureState& TheAccountFeatureState() {
    return ContextObject<AccountFeatureState>();
}

void ResetAccountFeatures() {
    TheAccountFeatureState() = AccountFeatureState{};
}

void AccountFeatures::SetCharacterListFlags(uint32_t flags) {
    TheAccountFeatureState().CharacterListFlags = flags & KeptListFlags;
    // Tested on the incoming flags because the mask 0xFD has already taken bit 0x02 out of the
    // kept ones.
    CallHook(&ConfigurationFiles::setUsesServerFiles, (flags & CharacterListFlag::ServerConfigFiles) != 0);
}

void AccountFeatures::SetFeatureWord(uint32_t word) {
    TheAccountFeatureState().ServerFeatureWord = word;
}

bool AccountFeatures::HasBits(uint32_t mask) {
    return (TheAccountFeatureState().ServerFeatureWord & mask) != 0;
}

bool AccountFeatures::IsEnabled(int32_t kind) {
    switch (kind) {
    case 1:
        // The server's permission alone is not enough; the index and the data file must both be
        // there.
        return HasBits(Anim2Feature) && BothPresent(Anim2Index, Anim2Data);
    case 2:
        return HasBits(Anim3Feature) && BothPresent(Anim3Index, Anim3Data);
    case 3:
        return true;
    default:
        return false;
    }
}

int32_t AccountFeatures::CharacterSlots() {
    const uint32_t flags = TheAccountFeatureState().CharacterListFlags;
    // One slot wins over six: flags 0x50 give 1. Flags 0x40 without feature bit 0x20 fall through
    // to 5.
    if ((flags & CharacterListFlag::OneSlot) != 0) {
        return 1;
    }
    if ((flags & CharacterListFlag::SixSlots) != 0 && HasBits(SixSlotsFeature)) {
        return 6;
    }
    return 5;
}

uint32_t AccountFeatures::CharacterListFlags() {
    return TheAccountFeatureState().CharacterListFlags;
}
