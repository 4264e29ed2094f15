/*
 * Answers questions about the facets from one constant table indexed by facet number. The column
 * getters go through Row, which ends the program for a number outside 0 to 4, while GetName and
 * FindByName fall back to the unknown facet. GetFacetMask does not use the table and reads the set
 * of installed facets instead.
 */
#include "resources/facets.h"
#include "resources/installed_facets.h"

#include "core/report.h"

namespace {

constexpr FacetInfo Facets[FacetCount + 1] = {
    {"Sarvenne", 6144, 4096, 5120, 4096, 2, 1, 27, 18, 17, 0, 1},
    {"Lumeth", 6144, 4096, 5120, 4096, 2, 1, 28, 20, 19, 0, 0},
    {"Quorrin", 2304, 1600, 2304, 1600, 34, 33, 29, 22, 21, 32, 0},
    {"Dravos", 2560, 2048, 2560, 2048, 41, 40, 30, 24, 23, 39, 0},
    {"Serakai Islands", 1448, 1448, 1448, 1448, 46, 45, 31, 26, 25, 44, 0},
    {"Unknown", 0, 0, 0, 0, -1, -1, -1, -1, -1, -1, 0},
};

constexpr uint32_t RuleFlagCharacterListBit = 0x04;

const FacetInfo& Row(int32_t facet) {
    // Row 5 exists in the table but is refused here as well, so its -1 file ids never reach a
    // caller.
    if (!Facet::IsValid(facet)) {
        ReportFatal("Unknown facet %d.\n", facet);
    }
    return Facets[facet];
}

} // namespace

namespace Facet {

const char* GetName(int32_t facet) {
    return IsValid(facet) ? Facets[facet].name : Facets[UnknownFacet].name;
}

int32_t FindByName(std::string_view text) {
    for (int32_t facet = 0; facet < FacetCount; ++facet) {
        // Case counts, and the name may stand anywhere in the text. When the text holds several
        // names, the lowest facet number wins, not the name that comes first.
        if (text.find(Facets[facet].name) != std::string_view::npos) {
            return facet;
        }
    }
    return UnknownFacet;
}

bool IsValid(int32_t facet) {
    return facet >= 0 && facet < FacetCount;
}

int32_t GetMapWidth(int32_t facet) {
    return Row(facet).mapWidth;
}
int32_t GetMapHeight(int32_t facet) {
    return Row(facet).mapHeight;
}
int32_t GetVisibleWidth(int32_t facet) {
    return Row(facet).visibleWidth;
}
int32_t GetVisibleHeight(int32_t facet) {
    return Row(facet).visibleHeight;
}
int32_t GetStaticsFileId(int32_t facet) {
    return Row(facet).staticsFileId;
}
int32_t GetStaticsIndexFileId(int32_t facet) {
    return Row(facet).staticsIndexFileId;
}
int32_t GetMapDiffFileId(int32_t facet) {
    return Row(facet).mapDiffFileId;
}
int32_t GetStaticsDiffFileId(int32_t facet) {
    return Row(facet).staticsDiffFileId;
}
int32_t GetStaticsDiffIndexFileId(int32_t facet) {
    return Row(facet).staticsDiffIndexFileId;
}
int32_t GetMapFileId(int32_t facet) {
    return Row(facet).mapFileId;
}

bool HasRuleFlag(uint32_t characterListFlags, int32_t currentFacet) {
    if ((characterListFlags & RuleFlagCharacterListBit) != 0) {
        // Returns before Row, so with this bit set the facet number is not checked. Without the
        // bit, only facet 0 has the flag.
        return true;
    }
    return Row(currentFacet).ruleFlag != 0;
}

} // namespace Facet

uint32_t GetFacetMask() {
    return TheInstalledFacets().FacetMask;
}
