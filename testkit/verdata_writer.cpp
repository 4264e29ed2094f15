/*
 * Entries collect in call order, and nothing is laid out until Bytes(), which makes one pass over
 * them, writing the table while it gathers the payloads to go behind it. Record offsets are
 * computed afresh on each call, so entries may still be added between calls.
 */
#include "testkit/verdata_writer.h"

#include "testkit/byte_appends.h"
#include "testkit/file_bytes.h"

namespace testkit {

void VerdataWriter::AddRecord(int32_t fileId, int32_t recordId, std::vector<uint8_t> bytes, int32_t extra) {
    entries_.push_back({fileId, recordId, std::move(bytes), false, 0, 0, extra});
}

// Not marked raw, so it is written with length 0 and the offset where the next payload would
// start.
void VerdataWriter::AddDeletion(int32_t fileId, int32_t recordId) {
    entries_.push_back({fileId, recordId, {}, false, 0, 0, 0});
}

void VerdataWriter::AddRawEntry(int32_t fileId, int32_t recordId, int32_t offset, int32_t length,
                                int32_t extra) {
    entries_.push_back({fileId, recordId, {}, true, offset, length, extra});
}

std::vector<uint8_t> VerdataWriter::Bytes() const {
    std::vector<uint8_t> bytes;
    AppendI32(bytes, announcedCount_.value_or(static_cast<int32_t>(entries_.size())));
    // The count field and 20 bytes per real entry, whatever count is announced. Two records of 10
    // and 5 bytes end the table at 44 and get offsets 44 and 54.
    const size_t tableEnd = 4 + entries_.size() * 20;
    std::vector<uint8_t> payloads;
    for (const Entry& entry : entries_) {
        int32_t offset = entry.offset;
        int32_t length = entry.length;
        if (!entry.raw) {
            offset = static_cast<int32_t>(tableEnd + payloads.size());
            length = static_cast<int32_t>(entry.payload.size());
            payloads.insert(payloads.end(), entry.payload.begin(), entry.payload.end());
        }
        AppendI32(bytes, entry.fileId);
        AppendI32(bytes, entry.recordId);
        AppendI32(bytes, offset);
        AppendI32(bytes, length);
        AppendI32(bytes, entry.extra);
    }
    bytes.insert(bytes.end(), payloads.begin(), payloads.end());
    return bytes;
}

void VerdataWriter::Write(const std::filesystem::path& path) const {
    WriteBytes(path, Bytes());
}

} // namespace testkit
