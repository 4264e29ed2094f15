/*
 * Collects multi records and hand-made index entries in memory, then writes them out through an
 * IndexWriter. Add() encodes its pieces at once and stores them beside the raw records, so both
 * kinds are written alike. Nothing reaches the disk before Write(), which can be called repeatedly
 * because it leaves the lists unchanged.
 */
#include "testkit/multi_writer.h"

#include "testkit/byte_appends.h"
#include "testkit/file_bytes.h"
#include "testkit/index_writer.h"

namespace testkit {

std::vector<uint8_t> MultiRecordBytes(const std::vector<MultiPiece>& pieces) {
    std::vector<uint8_t> bytes;
    for (const MultiPiece& piece : pieces) {
        AppendU16(bytes, piece.graphic);
        // The cast keeps the two's complement bits, so an offset of -1 is passed on as 0xFFFF.
        AppendU16(bytes, static_cast<uint16_t>(piece.x));
        AppendU16(bytes, static_cast<uint16_t>(piece.y));
        AppendU16(bytes, static_cast<uint16_t>(piece.z));
        AppendU32(bytes, piece.flags);
    }
    return bytes;
}

void MultiWriter::Add(int32_t multiId, const std::vector<MultiPiece>& pieces) {
    records_.emplace_back(multiId, MultiRecordBytes(pieces));
}

void MultiWriter::AddRaw(int32_t multiId, std::vector<uint8_t> bytes) {
    records_.emplace_back(multiId, std::move(bytes));
}

void MultiWriter::AddRawEntry(int32_t multiId, int32_t offset, int32_t length) {
    rawEntries_.emplace_back(multiId, std::make_pair(offset, length));
}

void MultiWriter::Write(const std::filesystem::path& folder) const {
    IndexWriter index;
    for (const auto& [multiId, bytes] : records_) {
        index.Add(multiId, bytes);
    }
    for (const auto& [multiId, entry] : rawEntries_) {
        index.AddRawEntry(multiId, entry.first, entry.second);
    }
    index.Write(folder / "multi.idx", folder / "multi.mul");
}

} // namespace testkit
