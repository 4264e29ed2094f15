/*
 * Maps block numbers to records of the map and statics difference files, for each facet.
 * SetDiffRecordCounts must come before LoadMapDiffIndexes, since the counts limit how many entries
 * are read from each list file. The lookups then search the maps held in the context object and do
 * not touch the files.
 */
#include "resources/map_diff_indexes.h"

#include "core/hook_tables.h"
#include "core/little_endian.h"
#include "core/outside_files.h"
#include "core/report.h"
#include "platform/outside_file.h"
#include "resources/data_file.h"
#include "resources/data_file_paths.h"

#include <array>
#include <cstdio>
#include <map>
#include <string>

namespace {

struct FacetDiffs {
    int32_t staticsCount = 0;
    int32_t mapCount = 0;
    std::map<int32_t, int32_t> staticsBlocks;
    std::map<int32_t, int32_t> mapBlocks;
};

struct LoadedMapDiffs {
    std::array<FacetDiffs, DiffFacetCount> diffs;
};

std::array<FacetDiffs, DiffFacetCount>& Diffs() {
    return ContextObject<LoadedMapDiffs>().diffs;
}

// The list holds one little-endian 32-bit block number per record, and its position is the record
// number. Values 70, 12, 70 map 12 to 1 and 70 to 2, as a later entry replaces an earlier one.
// Clearing first means that a file that cannot be opened leaves no old entries behind.
void LoadList(const char* format, int32_t facet, int32_t count, std::map<int32_t, int32_t>& blocks) {
    blocks.clear();
    char name[32];
    std::snprintf(name, sizeof name, format, facet);
    const std::string path = InstallFilePath(name);
    platform::OutsideFile file = platform::OutsideFile::Open(path, {DataFileLimits::Indexed});
    ReportRefusedFile(path, file.Refusal());
    std::FILE* stream = file.ReleaseToStream("rb");
    if (stream == nullptr) {
        return;
    }
    uint8_t value[4];
    // Stops at the announced count or at the first incomplete value, whichever comes first; a
    // count of 0 reads nothing.
    for (int32_t record = 0; record < count && std::fread(value, 1, sizeof value, stream) == sizeof value;
         ++record) {
        blocks[ReadI32Le(value)] = record;
    }
    std::fclose(stream);
}

// A facet outside 0 to 4 is reported as fatal here, whereas SetDiffRecordCounts ignores it.
const FacetDiffs& CheckedFacet(int32_t facet) {
    if (facet < 0 || facet >= DiffFacetCount) {
        ReportFatal("Facet %d is not a valid facet.\n", facet);
    }
    return Diffs()[static_cast<size_t>(facet)];
}

int32_t Lookup(const std::map<int32_t, int32_t>& blocks, int32_t block) {
    const auto found = blocks.find(block);
    // Record 0 is a valid result, so callers must test for -1 and not for zero.
    return found != blocks.end() ? found->second : -1;
}

} // namespace

void SetDiffRecordCounts(int32_t facet, int32_t staticsCount, int32_t mapCount) {
    if (facet >= 0 && facet < DiffFacetCount) {
        Diffs()[static_cast<size_t>(facet)].staticsCount = staticsCount;
        Diffs()[static_cast<size_t>(facet)].mapCount = mapCount;
    }
}

void LoadMapDiffIndexes() {
    for (int32_t facet = 0; facet < DiffFacetCount; ++facet) {
        FacetDiffs& diffs = Diffs()[static_cast<size_t>(facet)];
        LoadList("stadifl%d.mul", facet, diffs.staticsCount, diffs.staticsBlocks);
    }
    for (int32_t facet = 0; facet < DiffFacetCount; ++facet) {
        FacetDiffs& diffs = Diffs()[static_cast<size_t>(facet)];
        LoadList("mapdifl%d.mul", facet, diffs.mapCount, diffs.mapBlocks);
    }
}

int32_t GetStaticsDiffRecord(int32_t block, int32_t facet) {
    return Lookup(CheckedFacet(facet).staticsBlocks, block);
}

int32_t GetMapDiffRecord(int32_t block, int32_t facet) {
    return Lookup(CheckedFacet(facet).mapBlocks, block);
}
