/*
 * Holds the hue ramps together with one flag per entry that tells whether a load filled it.
 * Loading code writes through HueTable() and marks entries separately; drawing code asks for an
 * entry's colours, which reports the entry when its flag is not set.
 */
#include "resources/hue_table.h"

#include "core/hook_tables.h"
#include "core/missing_resources.h"

#include <bitset>
#include <cstddef>

namespace {

struct LoadedHues {
    std::array<HueEntry, HueEntryCount> table;
    std::bitset<HueEntryCount> read;
};

} // namespace

std::array<HueEntry, HueEntryCount>& HueTable() {
    return ContextObject<LoadedHues>().table;
}

const uint16_t* HueEntryColours(int32_t entry) {
    const bool valid = entry >= 0 && entry < HueEntryCount;
    // Given the entry as asked for, not the fallback, so an entry outside the table, such as -1
    // for hue 0, is not reported as a missing entry 0.
    NoteHueEntryUse(entry);
    return HueTable()[static_cast<size_t>(valid ? entry : 0)].colours.data();
}

void NoteHueEntryUse(int32_t entry) {
    if (entry >= 0 && entry < HueEntryCount &&
        !ContextObject<LoadedHues>().read[static_cast<size_t>(entry)]) {
        // Hue numbers count from 1: entry n draws hue n + 1.
        NoteMissingResource(ResourceKind::Hue, entry + 1);
    }
}

void MarkHueEntryRead(int32_t entry) {
    if (entry >= 0 && entry < HueEntryCount) {
        ContextObject<LoadedHues>().read.set(static_cast<size_t>(entry));
    }
}

void ForgetHueEntriesRead() {
    ContextObject<LoadedHues>().read.reset();
}
