/*
 * Keeps the land and static tile tables in memory, fills them from the bytes of "tiledata.mul" and
 * replaces them a group of 32 at a time. Both ways decode the same packed little-endian records
 * field by field, because the structs in memory are padded differently. A group update checks its
 * number and size first, compares each new record with the stored one before replacing it, and
 * writes the group's bytes back to the file. Events go out only after the whole group is in
 * memory, so listeners read the new values.
 */
#include "resources/tile_data.h"

#include "core/hook_tables.h"
#include "core/little_endian.h"
#include "core/report.h"
#include "resources/data_file.h"
#include "resources/tile_changes.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

std::array<LandTileRecord, TileCount> LandTileData{};
std::array<StaticTileRecord, TileCount> StaticTileData{};

namespace {

// The tile data is read as two plain globals; a fresh process state has none loaded.
struct NoTileData {
    void Reset() {
        LandTileData = {};
        StaticTileData = {};
    }
};

// Evaluated for the effect of the call during static initialisation; the comma operator supplies
// the value to keep.
[[maybe_unused]] const bool registered = (ContextObject<NoTileData>(), true);

constexpr int TilesPerGroup = 32;
constexpr size_t GroupHeaderBytes = 4;
constexpr uint32_t ListFlags = TileFlags::LightSource | TileFlags::Animated;

// The packed record is 4 bytes of flags, 2 of texture and 20 of name, 26 in all. No length is
// checked here, so the caller must supply all of them.
LandTileRecord ReadLandRecord(const uint8_t* bytes) {
    LandTileRecord record{};
    record.flags = ReadU32Le(bytes);
    record.textureId = ReadU16Le(bytes + 4);
    std::memcpy(record.name, bytes + 6, TileNameLength);
    return record;
}

// The name runs from byte 17 to the record's end at 37. The value at byte 6 is not aligned, which
// is one reason to read through the byte helpers rather than a cast.
StaticTileRecord ReadStaticRecord(const uint8_t* bytes) {
    StaticTileRecord record{};
    record.flags = ReadU32Le(bytes);
    record.weight = bytes[4];
    record.layer = bytes[5];
    record.value = ReadU32Le(bytes + 6);
    record.animationId = ReadU16Le(bytes + 10);
    record.hue = ReadU16Le(bytes + 12);
    record.lightId = ReadU16Le(bytes + 14);
    record.height = bytes[16];
    std::memcpy(record.name, bytes + 17, TileNameLength);
    return record;
}

// Reads a record whose bytes may run past the end: the missing bytes read as zero.
template <class Record, class Reader>
Record ReadBounded(std::span<const uint8_t> bytes, size_t at, size_t recordBytes, Reader read) {
    // Sized for the larger static record, so it holds a land record of 26 bytes as well. Zeroed
    // first, so a partial copy leaves zeros behind it.
    uint8_t record[StaticRecordBytes] = {};
    if (at < bytes.size()) {
        std::memcpy(record, bytes.data() + at, std::min(recordBytes, bytes.size() - at));
    }
    return read(record);
}

// Mode r+b overwrites in place and keeps the rest of the file; a mode that truncates would lose
// the other groups.
bool WriteGroupToFile(size_t position, std::span<const uint8_t> bytes) {
    std::FILE* file = DataFile::Open("tiledata.mul", "r+b");
    if (file == nullptr) {
        ReportError("Cannot open 'tiledata.mul' to write a tile group.\n");
        return false;
    }
    const bool written = DataFile::Seek(file, static_cast<long>(position), SEEK_SET) == 0 &&
                         DataFile::Write(bytes.data(), 1, bytes.size(), file) == bytes.size();
    DataFile::Close(file);
    return written;
}

} // namespace

bool ApplyTileData(std::span<const uint8_t> bytes) {
    // A record that starts past the end reads as all zero, which is the empty record: the rest of
    // each table is cleared at once rather than read.
    static_assert(std::is_trivially_copyable_v<LandTileRecord> &&
                  std::is_trivially_copyable_v<StaticTileRecord>);
    // Lives outside the loop because afterwards it marks the first record that was not read.
    size_t tile = 0;
    for (; tile < LandTileData.size(); ++tile) {
        // Each group starts with a 4-byte header that the offset must step over. Tile 33 is record
        // 1 of group 1: 836 + 4 + 26 = 866.
        const size_t at = (tile / TilesPerGroup) * LandGroupBytes + GroupHeaderBytes +
                          (tile % TilesPerGroup) * LandRecordBytes;
        if (at >= bytes.size()) {
            break;
        }
        LandTileData[tile] = ReadBounded<LandTileRecord>(bytes, at, LandRecordBytes, ReadLandRecord);
    }
    // When the loop ran to the end, tile equals the table size and the length here is zero.
    std::memset(LandTileData.data() + tile, 0, (LandTileData.size() - tile) * sizeof(LandTileRecord));
    for (tile = 0; tile < StaticTileData.size(); ++tile) {
        // Static groups follow the 428032 bytes of the land part. Graphic 33 lies at 428032 + 1188
        // + 4 + 37 = 429261.
        const size_t at = LandPartBytes + (tile / TilesPerGroup) * StaticGroupBytes + GroupHeaderBytes +
                          (tile % TilesPerGroup) * StaticRecordBytes;
        if (at >= bytes.size()) {
            break;
        }
        StaticTileData[tile] = ReadBounded<StaticTileRecord>(bytes, at, StaticRecordBytes, ReadStaticRecord);
    }
    std::memset(StaticTileData.data() + tile, 0, (StaticTileData.size() - tile) * sizeof(StaticTileRecord));
    // Bytes beyond the full table are ignored and still count as complete.
    return bytes.size() >= TileDataFileBytes;
}

void LoadTileData() {
    std::vector<uint8_t> bytes;
    if (DataFile::ReadWhole("tiledata.mul", bytes, DataFileLimits::Table) == 0) {
        return;
    }
    if (!ApplyTileData(bytes)) {
        ReportError("'tiledata.mul' holds %zu of %zu bytes; the rest reads as zero.\n", bytes.size(),
                    TileDataFileBytes);
    }
}

// A refused group changes neither memory nor file and returns with accepted false. The check comes
// first because the record reads below rely on a full group of bytes.
TileGroupChanges WriteLandTileGroup(int32_t group, std::span<const uint8_t> bytes) {
    TileGroupChanges changes;
    if (group < 0 || group >= TileGroupCount || bytes.size() < LandGroupBytes) {
        ReportError("Land tile group %d (%zu bytes) is refused.\n", group, bytes.size());
        return changes;
    }
    changes.accepted = true;
    for (int i = 0; i < TilesPerGroup; ++i) {
        const int32_t tile = group * TilesPerGroup + i;
        const LandTileRecord record =
            ReadLandRecord(bytes.data() + GroupHeaderBytes + static_cast<size_t>(i) * LandRecordBytes);
        LandTileRecord& stored = LandTileData[static_cast<size_t>(tile)];
        // Must run before the record is stored, or old and new would always be equal. New flags or
        // a new name are stored too but do not list the tile.
        if (record.textureId != stored.textureId) {
            changes.changedTiles.push_back(tile);
        }
        stored = record;
    }
    // Only the group's own length is written, so surplus bytes cannot spill into the next group.
    WriteGroupToFile(static_cast<size_t>(group) * LandGroupBytes, bytes.first(LandGroupBytes));
    for (const int32_t tile : changes.changedTiles) {
        LandTileChanged().Emit(tile);
    }
    return changes;
}

// Static groups are numbered on from the land groups: index 514 is static group 2, graphics 64 to
// 95. An index below 512 turns negative and is refused.
TileGroupChanges WriteStaticTileGroup(int32_t index, std::span<const uint8_t> bytes) {
    TileGroupChanges changes;
    const int32_t group = index - TileGroupCount;
    if (group < 0 || group >= TileGroupCount || bytes.size() < StaticGroupBytes) {
        ReportError("Static tile group %d (%zu bytes) is refused.\n", index, bytes.size());
        return changes;
    }
    changes.accepted = true;
    for (int i = 0; i < TilesPerGroup; ++i) {
        const int32_t graphic = group * TilesPerGroup + i;
        const StaticTileRecord record =
            ReadStaticRecord(bytes.data() + GroupHeaderBytes + static_cast<size_t>(i) * StaticRecordBytes);
        StaticTileRecord& stored = StaticTileData[static_cast<size_t>(graphic)];
        // The exclusive or leaves the bits that differ, so only a switched light or animation flag
        // asks for a rebuild.
        if (((record.flags ^ stored.flags) & ListFlags) != 0) {
            changes.rebuildLists = true;
        }
        if (record.flags != stored.flags || record.hue != stored.hue) {
            changes.changedTiles.push_back(graphic);
        }
        stored = record;
    }
    for (const int32_t graphic : changes.changedTiles) {
        StaticGraphicChanged().Emit(graphic);
    }
    WriteGroupToFile(LandPartBytes + static_cast<size_t>(group) * StaticGroupBytes,
                     bytes.first(StaticGroupBytes));
    // Sent once for the group, however many of its tiles switched a flag.
    if (changes.rebuildLists) {
        StaticListFlagsChanged().Emit();
    }
    return changes;
}
