/*
 * Looks up land tiles, static art and textures by id, with id 0 standing in for land and static
 * art that cannot be loaded. Land art and textures are copied into caches held through
 * ContextObject, failed lookups included, while static art is asked of GetArtEntry each time.
 * Damaged records pass through ReportDamagedRecord, which remembers each file and record pair.
 * ForgetArtLookups empties the caches and that memory, so land and texture pointers must not be
 * kept across it.
 */
#include "view/art_lookup.h"

#include "core/hook_tables.h"
#include "core/little_endian.h"
#include "core/missing_resources.h"
#include "core/report.h"
#include "resources/art_entries.h"
#include "resources/indexed_records.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

namespace {

constexpr int32_t ArtIndexFile = 3;
constexpr int32_t ArtDataFile = 4;
constexpr int32_t TextureIndexFile = 9;
constexpr int32_t TextureDataFile = 10;
constexpr int32_t ArtIdMask = 0x7FFF;
constexpr int32_t TextureIdLimit = 4096;

struct ArtCaches {
    // Records stay valid only until the next lookup, so each picture is copied once and kept.
    std::unordered_map<int32_t, std::unique_ptr<LandArt>> land;
    std::unordered_map<int32_t, std::unique_ptr<Texture>> textures;
    // Keyed by file name as well as number, because record 5 of one file says nothing about record
    // 5 of another.
    std::set<std::pair<std::string, int32_t>> reported;
};

ArtCaches& Caches() {
    return ContextObject<ArtCaches>();
}

const LandArt* LoadLandArt(int32_t landId) {
    auto& cache = Caches().land;
    auto found = cache.find(landId);
    if (found != cache.end()) {
        return found->second.get();
    }
    int32_t length = 0;
    const uint8_t* record = GetIndexedRecord(ArtIndexFile, ArtDataFile, landId, &length, nullptr);
    std::unique_ptr<LandArt> art;
    // The diamond takes 1012 * 2 = 2024 bytes; a longer record is accepted and its tail ignored.
    if (record != nullptr && length >= LandArtPixelCount * 2) {
        art = std::make_unique<LandArt>();
        for (size_t i = 0; i < art->size(); ++i) {
            (*art)[i] = ReadU16Le(record + 2 * i);
        }
    } else if (record != nullptr && length > 0) {
        ReportDamagedRecord("art.mul", landId);
    } else {
        NoteMissingResource(ResourceKind::LandArt, landId);
    }
    // A null entry is kept as well, so a bad tile costs one read and not one per draw.
    return cache.emplace(landId, std::move(art)).first->second.get();
}

const RleImage* LoadStaticArt(int32_t artId) {
    const RleImage* image = GetArtEntry(artId);
    if (image == nullptr) {
        // GetArtEntry gives null for absent and malformed art alike; finding raw bytes under the
        // id shows that the record exists and is damaged.
        int32_t length = 0;
        if (GetIndexedRecord(ArtIndexFile, ArtDataFile, artId, &length, nullptr) != nullptr && length > 0) {
            ReportDamagedRecord("art.mul", artId);
        }
    }
    return image;
}

std::unique_ptr<Texture> ReadTexture(int32_t textureId) {
    int32_t length = 0;
    int32_t extra = 0;
    const uint8_t* record = GetIndexedRecord(TextureIndexFile, TextureDataFile, textureId, &length, &extra);
    if (record == nullptr || length <= 0) {
        return nullptr;
    }
    if (extra != 0 && extra != 1) {
        ReportDamagedRecord("texmaps.mul", textureId);
        return nullptr;
    }
    auto texture = std::make_unique<Texture>();
    // The shift gives 64 or 128 pixels a side, hence 4096 or 16384 pixels and at least 8192 or
    // 32768 bytes.
    texture->rowShift = extra == 0 ? 6 : 7;
    texture->size = 1 << texture->rowShift;
    const size_t count = static_cast<size_t>(texture->size) * static_cast<size_t>(texture->size);
    if (static_cast<size_t>(length) < count * 2) {
        ReportDamagedRecord("texmaps.mul", textureId);
        return nullptr;
    }
    texture->pixels.resize(count);
    for (size_t i = 0; i < count; ++i) {
        texture->pixels[i] = ReadU16Le(record + 2 * i);
    }
    return texture;
}

} // namespace

const LandArt* GetLandArtOrDefault(int32_t landId) {
    // The mask keeps the low 15 bits, so 0x8005 looks up tile 5 and a negative id cannot reach the
    // index.
    const LandArt* art = LoadLandArt(landId & ArtIdMask);
    return art != nullptr ? art : LoadLandArt(0);
}

const RleImage* GetArtOrDefault(int32_t artId) {
    const RleImage* image = LoadStaticArt(artId & ArtIdMask);
    return image != nullptr ? image : LoadStaticArt(0);
}

const Texture* GetTexture(int32_t textureId) {
    // There is no fallback here: id 0 gives null, and callers have to handle that.
    if (textureId <= 0 || textureId >= TextureIdLimit) {
        return nullptr;
    }
    auto& cache = Caches().textures;
    auto found = cache.find(textureId);
    if (found == cache.end()) {
        found = cache.emplace(textureId, ReadTexture(textureId)).first;
    }
    return found->second.get();
}

bool ReportDamagedRecord(const char* fileName, int32_t recordId) {
    // emplace inserts nothing when the pair is already there, which marks a repeat.
    if (!Caches().reported.emplace(fileName, recordId).second) {
        return false;
    }
    ReportError("%s: record %d is damaged and is not drawn.\n", fileName, recordId);
    return true;
}

void ForgetArtLookups() {
    Caches() = ArtCaches{};
    ForgetArtEntries();
}
