/*
 * Collects records into one data buffer and remembers where each begins, then writes an index with
 * an entry for every id from 0 to the highest seen. A single record at id 2 therefore gives three
 * entries, 36 bytes, the first two empty.
 */
#include "testkit/index_writer.h"

#include "testkit/byte_appends.h"
#include "testkit/file_bytes.h"

#include <algorithm>

namespace testkit {

void IndexWriter::Add(int32_t id, std::vector<uint8_t> bytes, int32_t extra) {
    // The offset is the data size before the append below. Adding an id again replaces its entry,
    // while the earlier bytes stay in the data.
    entries_[id] = {static_cast<int32_t>(data_.size()), static_cast<int32_t>(bytes.size()), extra};
    data_.insert(data_.end(), bytes.begin(), bytes.end());
    lastId_ = std::max(lastId_, id);
}

void IndexWriter::AddRawEntry(int32_t id, int32_t offset, int32_t length, int32_t extra) {
    entries_[id] = {offset, length, extra};
    lastId_ = std::max(lastId_, id);
}

void IndexWriter::ExtendTo(int32_t id) {
    lastId_ = std::max(lastId_, id);
}

std::vector<uint8_t> IndexWriter::IndexBytes() const {
    std::vector<uint8_t> bytes;
    for (int32_t id = 0; id <= lastId_; ++id) {
        const auto found = entries_.find(id);
        const Entry entry = found != entries_.end() ? found->second : Entry{-1, 0, 0};
        AppendI32(bytes, entry.offset);
        AppendI32(bytes, entry.length);
        AppendI32(bytes, entry.extra);
    }
    return bytes;
}

std::vector<uint8_t> IndexWriter::DataBytes() const {
    // A data file is never empty: an empty file cannot be mapped.
    return data_.empty() ? std::vector<uint8_t>(1, 0) : data_;
}

void IndexWriter::Write(const std::filesystem::path& indexPath, const std::filesystem::path& dataPath) const {
    std::vector<uint8_t> index = IndexBytes();
    // With no ids at all, one empty entry is written so that the index file is not empty either.
    if (index.empty()) {
        AppendI32(index, -1);
        AppendI32(index, 0);
        AppendI32(index, 0);
    }
    WriteBytes(indexPath, index);
    WriteBytes(dataPath, DataBytes());
}

} // namespace testkit
