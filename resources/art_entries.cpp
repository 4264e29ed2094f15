/*
 * Looks up art pictures by id, decoding each at its first request and answering later requests
 * from a table. FindArtEntry does the lookup; GetArtEntry goes through it and adds the report. A
 * failed lookup is kept as an empty entry, so that id stays null until ForgetArtEntries clears the
 * table.
 */
#include "resources/art_entries.h"

#include "core/hook_tables.h"
#include "core/missing_resources.h"
#include "gfx/rle_image.h"
#include "resources/indexed_records.h"

#include <optional>
#include <span>
#include <unordered_map>

namespace {

constexpr int32_t ArtIndexFile = 3;
constexpr int32_t ArtDataFile = 4;
constexpr int32_t StaticArtBase = 0x4000;

// Records stay valid only until the next lookup, so each picture is decoded once and kept.
struct DecodedArtTable {
    std::unordered_map<int32_t, std::optional<RleImage>> art;
};

std::unordered_map<int32_t, std::optional<RleImage>>& DecodedArt() {
    return ContextObject<DecodedArtTable>().art;
}

} // namespace

const RleImage* GetArtEntry(int32_t artId) {
    const RleImage* image = FindArtEntry(artId);
    if (image == nullptr && artId >= 0) {
        if (artId < StaticArtBase) {
            NoteMissingResource(ResourceKind::LandArt, artId);
        } else {
            // Static art is reported by its graphic: art id 0x4005 becomes 5.
            NoteMissingResource(ResourceKind::StaticArt, artId - StaticArtBase);
        }
    }
    return image;
}

const RleImage* FindArtEntry(int32_t artId) {
    auto& cache = DecodedArt();
    auto found = cache.find(artId);
    if (found == cache.end()) {
        int32_t length = 0;
        const uint8_t* record = GetIndexedRecord(ArtIndexFile, ArtDataFile, artId, &length, nullptr);
        std::optional<RleImage> image;
        if (record != nullptr && length > 0) {
            image = RleImage::FromRecord(std::span(record, static_cast<size_t>(length)));
        }
        found = cache.emplace(artId, std::move(image)).first;
    }
    // The map does not move its elements as it grows, so this pointer stays good until
    // ForgetArtEntries.
    return found->second ? &*found->second : nullptr;
}

void ForgetArtEntries() {
    DecodedArt().clear();
}
