/*
 * Finds records in pairs of files, where an index file of fixed-size entries points into a data
 * file. GetIndexedRecord tries an overlay record first, then the views of both files through
 * FindRecordInFiles when both are from the hard disk. Otherwise it takes the entry from
 * GetIndexEntry and the bytes from the data file's view or from CDHDCache. SelectAnimFile leaves a
 * selector in the context object, which a later lookup on the animation index uses up. Ranges are
 * checked against the file size before a pointer into a view is given out.
 */
#include "resources/indexed_records.h"

#include "core/hook_tables.h"
#include "core/little_endian.h"
#include "core/shutdown_state.h"
#include "resources/data_file_table.h"
#include "resources/hd_cache.h"
#include "resources/verdata.h"

namespace {

constexpr int32_t AnimIndexFileId = 5;

struct AnimPair {
    int32_t indexFile, dataFile;
};
// Selector n takes row n - 1, so selector 2 gives files 37 and 38.
constexpr AnimPair AlternativeAnimPairs[] = {{35, 36}, {37, 38}, {42, 43}};

struct AnimFileChoice {
    int32_t selector = 0;
};

int32_t& AnimSelector() {
    return ContextObject<AnimFileChoice>().selector;
}

// Callers pass 32-bit file values widened to 64 bits, so the sum cannot overflow. In 100 bytes,
// offset 90 with length 10 passes, while length 11 or 0 does not.
bool LiesInside(int64_t offset, int64_t length, size_t size) {
    return offset >= 0 && length > 0 && static_cast<uint64_t>(offset + length) <= size;
}

} // namespace

IndexEntry ReadIndexEntry(const uint8_t* bytes) {
    return {ReadI32Le(bytes), ReadI32Le(bytes + 4), ReadI32Le(bytes + 8)};
}

const uint8_t* FindRecordInFiles(std::span<const uint8_t> index, std::span<const uint8_t> data,
                                 int32_t recordId, int32_t& length, int32_t& extra) {
    // The whole entry must fit: with 12-byte entries, id 2 ends at byte 36 and needs an index of
    // at least 36 bytes. The negative test comes first because the cast would turn such an id into
    // a huge one.
    if (recordId < 0 || static_cast<uint64_t>(recordId) * IndexEntrySize + IndexEntrySize > index.size()) {
        length = 0;
        return nullptr;
    }
    const IndexEntry entry = ReadIndexEntry(index.data() + static_cast<size_t>(recordId) * IndexEntrySize);
    length = entry.length;
    extra = entry.extra;
    // An entry that points outside its data file is damage, never something to read.
    if (!LiesInside(entry.offset, entry.length, data.size())) {
        length = 0;
        return nullptr;
    }
    return data.data() + entry.offset;
}

void SelectAnimFile(int32_t selector) {
    AnimSelector() = selector;
}

int32_t SelectedAnimFile() {
    return AnimSelector();
}

const uint8_t* GetIndexedRecord(int32_t indexFileId, int32_t dataFileId, int32_t recordId, int32_t* length,
                                int32_t* extra) {
    if (!IsFilePresent(indexFileId) || !IsFilePresent(dataFileId)) {
        return nullptr;
    }
    int32_t& selector = AnimSelector();
    // The selector is a reference to the stored value and is cleared only when both files of the
    // pair are present. Otherwise it stays set for a later lookup, and this one goes on with the
    // caller's files.
    if (selector >= 1 && selector <= 3 && indexFileId == AnimIndexFileId) {
        const AnimPair pair = AlternativeAnimPairs[selector - 1];
        if (IsFilePresent(pair.indexFile) && IsFilePresent(pair.dataFile)) {
            indexFileId = pair.indexFile;
            dataFileId = pair.dataFile;
            selector = 0;
        }
    }
    int32_t ignoredLength = 0;
    int32_t ignoredExtra = 0;
    // Either result pointer may be null; the locals then take the writes, so the code below needs
    // no null tests.
    int32_t& outLength = length != nullptr ? *length : ignoredLength;
    int32_t& outExtra = extra != nullptr ? *extra : ignoredExtra;
    if (TheShutdownState().ShutdownStarted || recordId < 0) {
        outLength = 0;
        return nullptr;
    }
    // This comes after the switch of pair, so the patch is looked up under the data file id then
    // in force. A patch of length 0 still ends the search and hides the record in the files.
    if (const std::optional<OverlayRecord> patch = FindOverlayRecord(dataFileId, recordId)) {
        outLength = patch->length;
        outExtra = patch->extra;
        return patch->length > 0 ? patch->bytes : nullptr;
    }
    if (IsFromHardDisk(indexFileId) && IsFromHardDisk(dataFileId)) {
        const OpenedDataFile& index = OpenedFile(indexFileId);
        const OpenedDataFile& data = OpenedFile(dataFileId);
        return FindRecordInFiles({index.View(), index.Size()}, {data.View(), data.Size()}, recordId,
                                 outLength, outExtra);
    }
    const uint8_t* entryBytes = GetIndexEntry(indexFileId, recordId);
    if (entryBytes == nullptr) {
        return nullptr;
    }
    const IndexEntry entry = ReadIndexEntry(entryBytes);
    outLength = entry.length;
    outExtra = entry.extra;
    const OpenedDataFile& data = OpenedFile(dataFileId);
    // An entry that points outside its data file is damage, never something to read.
    if (!LiesInside(entry.offset, entry.length, data.Size())) {
        outLength = 0;
        return nullptr;
    }
    if (data.source == DataFileSource::HardDisk) {
        return data.View() + entry.offset;
    }
    return CDHDCache::LoadRecord(dataFileId, recordId, entry.offset, entry.length);
}

const uint8_t* GetIndexEntry(int32_t fileId, int32_t recordId) {
    if (!IsFilePresent(fileId) || recordId < 0) {
        return nullptr;
    }
    const int32_t recordSize = DataFileTable[fileId].recordSize;
    if (recordSize <= 0) {
        return nullptr;
    }
    if (const std::optional<OverlayRecord> patch = FindOverlayRecord(fileId, recordId)) {
        // Callers read a whole record: a shorter overlay record is no record.
        return patch->length >= recordSize ? patch->bytes : nullptr;
    }
    const OpenedDataFile& opened = OpenedFile(fileId);
    if (opened.source == DataFileSource::HardDisk) {
        // Computed in 64 bits, so a large id cannot wrap past the size test. With 196-byte
        // records, id 3 ends at 784 and starts at 588.
        const uint64_t end = static_cast<uint64_t>(recordId) * static_cast<uint64_t>(recordSize) + recordSize;
        return end <= opened.Size() ? opened.View() + (end - static_cast<uint64_t>(recordSize)) : nullptr;
    }
    return CDHDCache::LoadBlock(fileId, recordId);
}
