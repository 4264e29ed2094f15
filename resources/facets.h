#pragma once

#include <cstdint>
#include <string_view>

// The five facets (maps) with their sizes and data files; row 5 stands for an unknown facet.
struct FacetInfo {
    const char* name;
    int32_t mapWidth, mapHeight;
    int32_t visibleWidth, visibleHeight;
    int32_t staticsFileId, staticsIndexFileId;
    int32_t mapDiffFileId, staticsDiffFileId, staticsDiffIndexFileId;
    int32_t mapFileId;
    uint8_t ruleFlag;
};

inline constexpr int32_t FacetCount = 5;
inline constexpr int32_t UnknownFacet = 5;

namespace Facet {
const char* GetName(int32_t facet);
// The first facet whose name occurs in the text, else 5.
int32_t FindByName(std::string_view text);
bool IsValid(int32_t facet);
// The column getters end the program for a facet outside 0 to 4; callers holding a facet that
// came from outside check it with IsValid first.
int32_t GetMapWidth(int32_t facet);
int32_t GetMapHeight(int32_t facet);
int32_t GetVisibleWidth(int32_t facet);
int32_t GetVisibleHeight(int32_t facet);
int32_t GetStaticsFileId(int32_t facet);
int32_t GetStaticsIndexFileId(int32_t facet);
int32_t GetMapDiffFileId(int32_t facet);
int32_t GetStaticsDiffFileId(int32_t facet);
int32_t GetStaticsDiffIndexFileId(int32_t facet);
int32_t GetMapFileId(int32_t facet);
// Bit 0x04 of the character-list flags, else the rule flag of the player's current facet.
bool HasRuleFlag(uint32_t characterListFlags, int32_t currentFacet);
} // namespace Facet

// The facets whose map files were found at start-up, bit n for facet n.
uint32_t GetFacetMask();
