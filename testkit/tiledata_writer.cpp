/*
 * Builds a tile data file in memory from two arrays of records and saves it. Callers fill records
 * through the references that Land and Static return; the group methods turn 32 records at a time
 * into bytes, and Bytes joins all groups, land before statics. Records left unfilled are written
 * too, so each group keeps its place in the file.
 */
#include "testkit/tiledata_writer.h"

#include "testkit/byte_appends.h"
#include "testkit/file_bytes.h"

#include <algorithm>
#include <cstring>

namespace testkit {

namespace {

constexpr int32_t TilesPerGroup = 32;
constexpr uint32_t GroupHeader = 0x12345678;

void AppendName(std::vector<uint8_t>& bytes, const char (&name)[TileNameLength]) {
    bytes.insert(bytes.end(), name, name + TileNameLength);
}

} // namespace

// make_unique value-initializes both arrays, so records a test never touches don't hold leftover
// memory.
TileDataWriter::TileDataWriter()
    : land_(std::make_unique<std::array<LandTileRecord, TileCount>>()),
      statics_(std::make_unique<std::array<StaticTileRecord, TileCount>>()) {}

void TileDataWriter::SetName(char (&field)[TileNameLength], std::string_view name) {
    // Clearing first pads a short name with zeros. A name of TileNameLength or more is cut and
    // fills the field with no terminating zero.
    std::memset(field, 0, TileNameLength);
    std::memcpy(field, name.data(), std::min(name.size(), TileNameLength));
}

std::vector<uint8_t> TileDataWriter::LandGroupBytes(int32_t group) const {
    std::vector<uint8_t> bytes;
    AppendU32(bytes, GroupHeader);
    for (int32_t i = 0; i < TilesPerGroup; ++i) {
        // Group 2 with i at 5 is record 69. A group outside the table makes at() throw instead of
        // reading past the array.
        const LandTileRecord& record = land_->at(static_cast<size_t>(group * TilesPerGroup + i));
        AppendU32(bytes, record.flags);
        AppendU16(bytes, record.textureId);
        AppendName(bytes, record.name);
    }
    return bytes;
}

std::vector<uint8_t> TileDataWriter::StaticGroupBytes(int32_t group) const {
    std::vector<uint8_t> bytes;
    AppendU32(bytes, GroupHeader);
    for (int32_t i = 0; i < TilesPerGroup; ++i) {
        const StaticTileRecord& record = statics_->at(static_cast<size_t>(group * TilesPerGroup + i));
        // Fields are appended one by one, in file order, so the struct's padding never reaches the
        // file.
        AppendU32(bytes, record.flags);
        bytes.push_back(record.weight);
        bytes.push_back(record.layer);
        AppendU32(bytes, record.value);
        AppendU16(bytes, record.animationId);
        AppendU16(bytes, record.hue);
        AppendU16(bytes, record.lightId);
        bytes.push_back(record.height);
        AppendName(bytes, record.name);
    }
    return bytes;
}

std::vector<uint8_t> TileDataWriter::Bytes() const {
    std::vector<uint8_t> bytes;
    bytes.reserve(TileDataFileBytes);
    for (int32_t group = 0; group < TileGroupCount; ++group) {
        const std::vector<uint8_t> groupBytes = LandGroupBytes(group);
        bytes.insert(bytes.end(), groupBytes.begin(), groupBytes.end());
    }
    for (int32_t group = 0; group < TileGroupCount; ++group) {
        const std::vector<uint8_t> groupBytes = StaticGroupBytes(group);
        bytes.insert(bytes.end(), groupBytes.begin(), groupBytes.end());
    }
    return bytes;
}

void TileDataWriter::Write(const std::filesystem::path& path) const {
    WriteBytes(path, Bytes());
}

} // namespace testkit
