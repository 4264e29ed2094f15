/*
 * Finds the raw map and statics blocks of the current facet, preferring its difference files, and
 * decodes cells and statics from them. Block numbers are tested against the facet's size before a
 * file is read; a damaged record is reported once and gives no data. MapBlockMemo lays a cache of
 * copied blocks over the map lookups for a pass that reads the same blocks repeatedly, and its
 * height reads also trigger the map block check.
 */
#include "world/map_blocks.h"

#include "core/little_endian.h"
#include "core/report.h"
#include "resources/data_file_table.h"
#include "resources/facets.h"
#include "resources/indexed_records.h"
#include "resources/map_diff_indexes.h"
#include "world/map_block_check.h"
#include "world/world_model.h"

#include <algorithm>

namespace {

constexpr int32_t MapBlockHeaderBytes = 4;
constexpr int32_t MapCellBytes = 3;
constexpr uint16_t FirstOutOfRangeStatic = 0x4000;

// A damaged record is reported once; the terrain reads the same blocks again and again.
bool FirstReportOf(int32_t fileId, int32_t record) {
    // The insertion succeeds only the first time a file and record pair is seen. Asking therefore
    // marks the pair as reported, so callers put this last in their conditions.
    return TheWorldModel().terrain.reportedDamage.emplace(fileId, record).second;
}

const char* FileName(int32_t fileId) {
    return DataFileTable[fileId].name;
}

// A map or map-difference block. A record the file holds only in part is damage; one past the end
// is damage only when a difference list named it.
const uint8_t* ReadMapRecord(int32_t fileId, int32_t record, bool named) {
    if (const uint8_t* bytes = GetIndexEntry(fileId, record)) {
        return bytes;
    }
    // A file that is not there is no damage, so nothing is reported.
    if (!IsFilePresent(fileId)) {
        return nullptr;
    }
    // Where the record starts tells the two cases apart. With 196-byte blocks and a file of 1000
    // bytes, record 5 starts at 980 and is cut short, while record 6 would start at 1176, past the
    // end.
    const uint64_t start = static_cast<uint64_t>(record) * MapBlockSize;
    const uint64_t size = OpenedFile(fileId).Size();
    if (start < size && FirstReportOf(fileId, record)) {
        ReportError("Map block %d of \"%s\" is cut short.\n", record, FileName(fileId));
    } else if (start >= size && named && FirstReportOf(fileId, record)) {
        ReportError("Map block %d lies past the end of \"%s\".\n", record, FileName(fileId));
    }
    return nullptr;
}

// One bad record rejects the whole block: the caller then gets no statics from it, not just the
// others.
bool HoldsWholeRecords(int32_t dataFileId, int32_t record, std::span<const uint8_t> bytes) {
    if (bytes.size() % StaticsRecordBytes != 0) {
        if (FirstReportOf(dataFileId, record)) {
            ReportError("Statics block %d of \"%s\" holds %zu bytes, not whole records.\n", record,
                        FileName(dataFileId), bytes.size());
        }
        return false;
    }
    for (size_t at = 0; at < bytes.size(); at += StaticsRecordBytes) {
        const StaticsRecord placed = ReadStaticsRecord(bytes.data() + at);
        // Both fields are unsigned bytes, so the upper bound alone keeps them within 0 to 7.
        if (placed.x > 7 || placed.y > 7) {
            if (FirstReportOf(dataFileId, record)) {
                ReportError("Statics block %d of \"%s\" places a static outside the block.\n", record,
                            FileName(dataFileId));
            }
            return false;
        }
    }
    return true;
}

std::span<const uint8_t> ReadStaticsRecordBytes(int32_t indexFileId, int32_t dataFileId, int32_t record) {
    int32_t length = 0;
    int32_t extra = 0;
    const uint8_t* bytes = GetIndexedRecord(indexFileId, dataFileId, record, &length, &extra);
    if (bytes == nullptr) {
        // Null also stands for no record; only an entry that names bytes outside the file is damage.
        if (const uint8_t* entryBytes = GetIndexEntry(indexFileId, record)) {
            const IndexEntry entry = ReadIndexEntry(entryBytes);
            if (entry.offset >= 0 && entry.length != 0 && FirstReportOf(dataFileId, record)) {
                ReportError("Statics block %d of \"%s\" lies past the end of the file.\n", record,
                            FileName(dataFileId));
            }
        }
        return {};
    }
    const std::span<const uint8_t> records(bytes, static_cast<size_t>(length));
    return HoldsWholeRecords(dataFileId, record, records) ? records : std::span<const uint8_t>{};
}

bool IsBlockOfFacet(int32_t block) {
    const TerrainState& terrain = TheWorldModel().terrain;
    return block >= 0 && block < terrain.blocksAcross * terrain.blocksDown;
}

} // namespace

// Numbers run down a column of blocks before moving to the next: with 512 blocks down, cell (17,
// 9) lies in block 2 x 512 + 1 = 1025. The cell must be inside the map, because a y beyond the
// lower edge gives a number in the next column, which the range test can accept.
int32_t MapBlockNumber(int32_t x, int32_t y) {
    return (x >> 3) * TheWorldModel().terrain.blocksDown + (y >> 3);
}

const uint8_t* GetMapBlock(int32_t block) {
    if (!IsBlockOfFacet(block)) {
        return nullptr;
    }
    const int32_t facet = TheWorldModel().terrain.facet;
    const int32_t patch = GetMapDiffRecord(block, facet);
    // A difference record that cannot be read falls through to the facet's own map file, so the
    // cell keeps its unpatched terrain.
    if (patch >= 0) {
        if (const uint8_t* bytes = ReadMapRecord(Facet::GetMapDiffFileId(facet), patch, true)) {
            return bytes;
        }
    }
    return ReadMapRecord(Facet::GetMapFileId(facet), block, false);
}

std::span<const uint8_t> GetStaticsBlock(int32_t block) {
    if (!IsBlockOfFacet(block)) {
        return {};
    }
    const int32_t facet = TheWorldModel().terrain.facet;
    const int32_t patch = GetStaticsDiffRecord(block, facet);
    // Unlike map blocks, a named difference record is final: if it is empty, the block has no
    // statics, even when the facet's own file holds some.
    if (patch >= 0) {
        return ReadStaticsRecordBytes(Facet::GetStaticsDiffIndexFileId(facet),
                                      Facet::GetStaticsDiffFileId(facet), patch);
    }
    return ReadStaticsRecordBytes(Facet::GetStaticsIndexFileId(facet), Facet::GetStaticsFileId(facet), block);
}

MapCell ReadMapCell(const uint8_t* block, int32_t x, int32_t y) {
    // Masking with 7 lets callers pass map coordinates or coordinates within the block. Cell (10,
    // 3) becomes column 2 of row 3 and starts at byte 4 + (3 x 8 + 2) x 3 = 82.
    const uint8_t* cell = block + MapBlockHeaderBytes + ((y & 7) * 8 + (x & 7)) * MapCellBytes;
    return {ReadU16Le(cell), static_cast<int8_t>(cell[2])};
}

// ReadMapCell wraps coordinates within the block, so x mod 8 and y mod 8 must both be below 7. In
// column 7 the right-hand corners would come from column 0 of the same block instead of the
// neighbouring one.
std::array<int32_t, 4> ReadCellCornerHeights(const uint8_t* block, int32_t x, int32_t y) {
    return {ReadMapCell(block, x, y).z, ReadMapCell(block, x + 1, y).z, ReadMapCell(block, x + 1, y + 1).z,
            ReadMapCell(block, x, y + 1).z};
}

std::optional<MapCell> ReadMapCellAt(int32_t x, int32_t y) {
    const uint8_t* block = GetMapBlock(MapBlockNumber(x, y));
    if (block == nullptr) {
        return std::nullopt;
    }
    return ReadMapCell(block, x, y);
}

// Needs seven readable bytes. The position is returned as stored; HoldsWholeRecords is what
// rejects a block with positions outside it.
StaticsRecord ReadStaticsRecord(const uint8_t* bytes) {
    StaticsRecord record;
    record.graphic = ReadU16Le(bytes);
    if (record.graphic >= FirstOutOfRangeStatic) {
        record.graphic = 1;
    }
    record.x = bytes[2];
    record.y = bytes[3];
    record.z = static_cast<int8_t>(bytes[4]);
    record.hue = ReadU16Le(bytes + 5);
    return record;
}

// The column height is taken once and the slots are not emptied later, so a memo must not be kept
// across a change of facet or terrain size.
MapBlockMemo::MapBlockMemo() : blocksDown_(TheWorldModel().terrain.blocksDown) {}

MapBlockMemo::Slot& MapBlockMemo::SlotOf(int32_t x, int32_t y) {
    const int32_t blockX = x >> 3;
    const int32_t blockY = y >> 3;
    // The 6 x 6 blocks of a window fall in different slots; so do most of those read across the
    // wrap edge.
    Slot& slot = slots_[static_cast<size_t>((blockX * 7 + blockY) & (SlotCount - 1))];
    const int32_t block = blockX * blocksDown_ + blockY;
    if (slot.block != block) {
        slot.block = block;
        slot.checked = false;
        const uint8_t* bytes = GetMapBlock(block);
        // Absence is remembered as well, so a missing block is not looked up again while it holds
        // the slot. Its bytes are then unset or left from another block, and present must be
        // tested before they are used.
        slot.present = bytes != nullptr;
        if (slot.present) {
            std::copy_n(bytes, MapBlockSize, slot.bytes.begin());
        }
    }
    return slot;
}

// Reading a cell this way does not run the map block check; the height reads do.
std::optional<MapCell> MapBlockMemo::CellAt(int32_t x, int32_t y) {
    const Slot& slot = SlotOf(x, y);
    if (!slot.present) {
        return std::nullopt;
    }
    return ReadMapCell(slot.bytes.data(), x, y);
}

const uint8_t* MapBlockMemo::HeightBlockOf(int32_t x, int32_t y) {
    Slot& slot = SlotOf(x, y);
    if (!slot.present) {
        return nullptr;
    }
    // The flag spares further height reads the call. A block that was displaced and copied again
    // passes through once more, and the set of block numbers in CheckMapBlock prevents a second
    // comparison.
    if (!slot.checked) {
        CheckMapBlock(slot.block, slot.bytes.data());
        slot.checked = true;
    }
    return slot.bytes.data();
}

// A missing block and a real height of 0 look the same here; CellAt tells them apart.
int8_t MapBlockMemo::HeightAt(int32_t x, int32_t y) {
    const uint8_t* bytes = HeightBlockOf(x, y);
    return bytes != nullptr ? ReadMapCell(bytes, x, y).z : 0;
}

// One slot lookup serves all four corners, which is why they have to lie in the same block.
std::array<int32_t, 4> MapBlockMemo::HeightsOfCellInBlock(int32_t x, int32_t y) {
    const uint8_t* bytes = HeightBlockOf(x, y);
    return bytes != nullptr ? ReadCellCornerHeights(bytes, x, y) : std::array<int32_t, 4>{};
}
