// Services of the resource layer whose own code is not written yet.
#include "resources/ascii_font.h"
#include "resources/hues.h"
#include "resources/localisation.h"

void LoadHues() {}
void AsciiFont::LoadAll() {}
void AsciiFont::FreeAll() {}
void InitLocalisation() {}
void InitLocalTranslation() {}
void ShutdownLocalisation() {}

#include "resources/language.h"

const char* GetLanguageCode() { return "enu"; }

#include "resources/hue_table.h"

// Until "hues.mul" is read the ramps stay empty (every colour 0).
std::array<HueEntry, HueEntryCount>& HueTable() {
    static std::array<HueEntry, HueEntryCount> table;
    return table;
}

#include "resources/table_patches.h"

void ReplaceHueGroup(int32_t, std::span<const uint8_t>) {}
void ReplaceAsciiFont(int32_t, std::span<const uint8_t>) {}
