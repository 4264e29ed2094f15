/*
 * Keeps a record for each graphic in memory and lays them out in blocks on demand. Tests change
 * records through Entry, then take one block, the whole image or a written file; all three go
 * through BlockBytes, so they agree. AnimInfoBytes is separate and keeps no state.
 */
#include "testkit/animdata_writer.h"

#include "testkit/byte_appends.h"
#include "testkit/file_bytes.h"

namespace testkit {

// The full table exists from the start, so Entry can reach each graphic in any order without
// adding records.
AnimDataWriter::AnimDataWriter() : records_(AnimData::EntryCount) {}

std::vector<uint8_t> AnimDataWriter::BlockBytes(int32_t block) const {
    std::vector<uint8_t> bytes;
    AppendU32(bytes, 0);
    for (int32_t i = 0; i < AnimData::EntriesPerBlock; ++i) {
        // With 8 records to a block, graphic 19 is record 3 of block 2; a block past the table
        // makes at() throw.
        const Record& record = records_.at(static_cast<size_t>(block * AnimData::EntriesPerBlock + i));
        for (const int8_t offset : record.frameOffsets) {
            bytes.push_back(static_cast<uint8_t>(offset));
        }
        bytes.push_back(record.currentFrame);
        bytes.push_back(record.frameCount);
        bytes.push_back(record.interval);
        bytes.push_back(record.startDelay);
    }
    return bytes;
}

std::vector<uint8_t> AnimDataWriter::Bytes() const {
    std::vector<uint8_t> bytes;
    bytes.reserve(AnimData::BlockCount * AnimData::BlockBytes);
    for (int32_t block = 0; block < AnimData::BlockCount; ++block) {
        const std::vector<uint8_t> blockBytes = BlockBytes(block);
        bytes.insert(bytes.end(), blockBytes.begin(), blockBytes.end());
    }
    return bytes;
}

void AnimDataWriter::Write(const std::filesystem::path& path) const {
    WriteBytes(path, Bytes());
}

std::vector<uint8_t> AnimInfoBytes(const std::vector<std::pair<int8_t, int8_t>>& pairs) {
    std::vector<uint8_t> bytes;
    for (const auto& [first, second] : pairs) {
        bytes.push_back(static_cast<uint8_t>(first));
        bytes.push_back(static_cast<uint8_t>(second));
    }
    return bytes;
}

} // namespace testkit
