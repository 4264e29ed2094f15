/*
 * Collects the land and statics of one facet in maps keyed by block number, then writes them all
 * out in Write. Setters turn cell coordinates into a block and a place inside it, and touch only
 * memory. Patches live apart from the base data, with an order vector beside each map, because a
 * patch's record number is its place in that order. The map and the index files go out as pieces
 * at computed offsets, while the statics data is packed without gaps.
 */
#include "testkit/facet_writer.h"

#include "testkit/byte_appends.h"

#include "resources/data_file_table.h"
#include "resources/facets.h"
#include "testkit/diff_list_writer.h"
#include "testkit/file_bytes.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace testkit {

namespace {

constexpr int32_t EntryBytes = 12;

std::filesystem::path FileOf(const std::filesystem::path& folder, int32_t fileId) {
    return folder / DataFileTable[fileId].name;
}

std::filesystem::path DiffListOf(const std::filesystem::path& folder, const char* format, int32_t facet) {
    char name[32];
    std::snprintf(name, sizeof name, format, facet);
    return folder / name;
}

// Skips the 4 header bytes, then counts 3-byte cells row by row within the block. Cell (17, 9) is
// column 1, row 1 of its block, so it starts at 4 + (8 + 1) * 3 = 31. The graphic is stored low
// byte first.
void WriteCell(FacetWriter::Block& block, int32_t x, int32_t y, uint16_t graphic, int8_t z) {
    uint8_t* cell = block.data() + 4 + ((y & 7) * 8 + (x & 7)) * 3;
    cell[0] = static_cast<uint8_t>(graphic & 0xFF);
    cell[1] = static_cast<uint8_t>(graphic >> 8);
    cell[2] = static_cast<uint8_t>(z);
}

void AppendStatic(std::vector<uint8_t>& bytes, int32_t x, int32_t y, uint16_t graphic, int8_t z,
                  uint16_t hue) {
    const std::vector<uint8_t> record =
        StaticsRecordBytes({{graphic, static_cast<uint8_t>(x & 7), static_cast<uint8_t>(y & 7), z, hue}});
    bytes.insert(bytes.end(), record.begin(), record.end());
}

// Writes the bytes at their offsets into a file of the given size; what lies between stays a hole.
void WriteSparse(const std::filesystem::path& path, const std::map<int64_t, std::vector<uint8_t>>& pieces,
                 int64_t size) {
    {
        // The inner scope closes the stream before the resize, so buffered bytes cannot land after
        // it. The resize also adds the tail behind the last piece, and cuts off a piece that lies
        // past the size.
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        for (const auto& [offset, bytes] : pieces) {
            file.seekp(offset);
            file.write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
        }
    }
    std::filesystem::resize_file(path, static_cast<uintmax_t>(size));
}

} // namespace

FacetWriter::FacetWriter(int32_t facet)
    : facet_(facet), blocksAcross_(Facet::GetMapWidth(facet) / 8),
      blocksDown_(Facet::GetMapHeight(facet) / 8) {}

// Blocks are numbered down each column before moving right. With 512 blocks down, cell (17, 9) is
// in block 2 * 512 + 1 = 1025. Coordinates are not checked against the facet's size.
int32_t FacetWriter::BlockNumber(int32_t x, int32_t y) const {
    return (x / 8) * blocksDown_ + (y / 8);
}

// An existing block is left as it is; a new one starts all zero.
FacetWriter::Block& FacetWriter::MapBlock(int32_t block) {
    return map_.try_emplace(block, Block{}).first->second;
}

void FacetWriter::SetLand(int32_t x, int32_t y, uint16_t graphic, int8_t z) {
    WriteCell(MapBlock(BlockNumber(x, y)), x, y, graphic, z);
}

void FacetWriter::FillLand(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t graphic, int8_t z) {
    for (int32_t y = y0; y <= y1; ++y) {
        for (int32_t x = x0; x <= x1; ++x) {
            SetLand(x, y, graphic, z);
        }
    }
}

void FacetWriter::AddStatic(int32_t x, int32_t y, uint16_t graphic, int8_t z, uint16_t hue) {
    AppendStatic(statics_[BlockNumber(x, y)], x, y, graphic, z, hue);
}

// The base block is copied only on the first patch of a block, so a later SetLand there does not
// reach the patch, and later patch cells add to the same record.
void FacetWriter::SetPatchLand(int32_t x, int32_t y, uint16_t graphic, int8_t z) {
    const int32_t block = BlockNumber(x, y);
    auto [patch, added] = mapPatches_.try_emplace(block, Block{});
    if (added) {
        patch->second = MapBlock(block);
        mapPatchOrder_.push_back(block);
    }
    WriteCell(patch->second, x, y, graphic, z);
}

// Repeated calls keep one record per block and its first place in the order. A block named here
// and given no statics still gets a record, an empty one.
void FacetWriter::PatchStatics(int32_t block) {
    if (staticsPatches_.try_emplace(block).second) {
        staticsPatchOrder_.push_back(block);
    }
}

void FacetWriter::AddPatchStatic(int32_t x, int32_t y, uint16_t graphic, int8_t z, uint16_t hue) {
    const int32_t block = BlockNumber(x, y);
    PatchStatics(block);
    AppendStatic(staticsPatches_[block], x, y, graphic, z, hue);
}

// Replaces what the block held; a later AddStatic appends behind these bytes.
void FacetWriter::SetRawStatics(int32_t block, std::vector<uint8_t> bytes) {
    statics_[block] = std::move(bytes);
}

void FacetWriter::SetRawStaticsEntry(int32_t block, int32_t offset, int32_t length) {
    rawEntries_[block] = {offset, length};
}

// Data is packed in record order: records of 14 and 7 bytes get the offsets 0 and 14. Each index
// entry is offset, length and a zero, placed at its record number times 12.
void FacetWriter::WriteStaticsPair(const std::filesystem::path& indexPath,
                                   const std::filesystem::path& dataPath,
                                   const std::map<int32_t, std::vector<uint8_t>>& records,
                                   const std::map<int32_t, Entry>& rawEntries, int32_t entryCount) const {
    std::vector<uint8_t> data;
    std::map<int64_t, std::vector<uint8_t>> entries;
    for (const auto& [record, bytes] : records) {
        std::vector<uint8_t> entry;
        // A record without statics has no bytes: offset -1.
        AppendI32(entry, bytes.empty() ? -1 : static_cast<int32_t>(data.size()));
        AppendI32(entry, static_cast<int32_t>(bytes.size()));
        AppendI32(entry, 0);
        entries[static_cast<int64_t>(record) * EntryBytes] = entry;
        data.insert(data.end(), bytes.begin(), bytes.end());
    }
    // Raw entries come second so that they override the entry of the same record; that record's
    // bytes stay in the data file.
    for (const auto& [record, raw] : rawEntries) {
        std::vector<uint8_t> entry;
        AppendI32(entry, raw.offset);
        AppendI32(entry, raw.length);
        AppendI32(entry, 0);
        entries[static_cast<int64_t>(record) * EntryBytes] = entry;
    }
    WriteSparse(indexPath, entries, static_cast<int64_t>(entryCount) * EntryBytes);
    // A data file is never empty: an empty file cannot be mapped.
    WriteBytes(dataPath, data.empty() ? std::vector<uint8_t>(1, 0) : data);
}

// The folder must exist: the map goes first through a stream that makes no directories, and
// resize_file throws when there is no file. Without patches of a kind, its difference files are
// not written.
void FacetWriter::Write(const std::filesystem::path& folder) const {
    const int32_t blockCount = blocksAcross_ * blocksDown_;
    std::map<int64_t, std::vector<uint8_t>> mapPieces;
    for (const auto& [block, bytes] : map_) {
        mapPieces[static_cast<int64_t>(block) * BlockBytes] =
            std::vector<uint8_t>(bytes.begin(), bytes.end());
    }
    WriteSparse(FileOf(folder, Facet::GetMapFileId(facet_)), mapPieces,
                static_cast<int64_t>(blockCount) * BlockBytes);
    WriteStaticsPair(FileOf(folder, Facet::GetStaticsIndexFileId(facet_)),
                     FileOf(folder, Facet::GetStaticsFileId(facet_)), statics_, rawEntries_, blockCount);
    if (!mapPatchOrder_.empty()) {
        std::vector<uint8_t> patches;
        for (const int32_t block : mapPatchOrder_) {
            const Block& bytes = mapPatches_.at(block);
            patches.insert(patches.end(), bytes.begin(), bytes.end());
        }
        WriteBytes(FileOf(folder, Facet::GetMapDiffFileId(facet_)), patches);
        WriteBytes(DiffListOf(folder, "mapdifl%d.mul", facet_), DiffListBytes(mapPatchOrder_));
    }
    if (!staticsPatchOrder_.empty()) {
        std::map<int32_t, std::vector<uint8_t>> records;
        // Records are numbered by patch order, matching the list written below: patching block 70
        // and then 3 makes them records 0 and 1.
        for (size_t record = 0; record < staticsPatchOrder_.size(); ++record) {
            records[static_cast<int32_t>(record)] = staticsPatches_.at(staticsPatchOrder_[record]);
        }
        WriteStaticsPair(FileOf(folder, Facet::GetStaticsDiffIndexFileId(facet_)),
                         FileOf(folder, Facet::GetStaticsDiffFileId(facet_)), records, {},
                         StaticsPatchCount());
        WriteBytes(DiffListOf(folder, "stadifl%d.mul", facet_), DiffListBytes(staticsPatchOrder_));
    }
}

} // namespace testkit
