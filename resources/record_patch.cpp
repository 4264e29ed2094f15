/*
 * Stores patched records in an index/data file pair on disk and keeps the mapped view of both
 * files in step. PatchArtRecord works out the length of an art record, passes it to
 * WriteRecordPatch and then tells listeners which graphic is concerned. WriteRecordPatch unmaps a
 * file, opens it as a writable stream, changes it, closes the stream and maps the file again. Once
 * a file has been unmapped, each way out has to go through Remap, or the game would be left
 * without it.
 */
#include "resources/record_patch.h"

#include "core/little_endian.h"
#include "core/report.h"
#include "platform/outside_file.h"
#include "resources/data_file.h"
#include "resources/data_file_paths.h"
#include "resources/data_file_table.h"
#include "resources/hd_cache.h"
#include "resources/tile_changes.h"

#include <cstdio>
#include <memory>

namespace {

constexpr int32_t ArtIndexFileId = 3;
constexpr int32_t ArtDataFileId = 4;
// Art ids below this are land and those from here on are static art; both kinds share one index
// file.
constexpr int32_t FirstStaticArtId = 0x4000;
// Land records carry no size of their own, so this fixed length in bytes applies to each of them.
constexpr int32_t LandArtLength = 2048;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// The mode "r+b" neither creates nor truncates the file, so existing records survive the opening.
// The handle is empty on failure and callers must test it.
FileHandle OpenWritable(int32_t fileId) {
    const std::string path = InstallFilePath(DataFileTable[fileId].name);
    platform::OutsideFile opened =
        platform::OutsideFile::Open(path, {DataFileLimits::Indexed, platform::FileAccess::ReadWrite});
    FileHandle file(opened.ReleaseToStream("r+b"));
    // A read-only installation refuses the patch; the game goes on with the files as they are.
    if (!file) {
        ReportError("Failed to open file '%s' writable. Check file attributes. File should be writable.\n",
                    DataFileTable[fileId].name);
    }
    return file;
}

// Leaves the stream at its end. The append in WriteRecordPatch relies on that, while other users
// seek before they read or write.
long FileLength(std::FILE* file) {
    std::fseek(file, 0, SEEK_END);
    return std::ftell(file);
}

// If the file cannot be opened again, its table entry is marked as not present.
void Remap(int32_t fileId) {
    OpenedDataFile& opened = OpenedFile(fileId);
    if (opened.file && opened.file->Open(true) == nullptr) {
        DataFileTable[fileId].present = 0;
    }
}

// A data file that cannot be written leaves its index entry as it was; both files map again.
bool RefuseWithoutWriting(int32_t dataFileId, int32_t indexFileId) {
    Remap(dataFileId);
    Remap(indexFileId);
    return false;
}

// Writes one index entry, first filling any gap before it. With 12-byte entries, an index of 30
// bytes and record 5, filling starts at 24, over the incomplete entry, goes on at 36 and 48, and
// the real entry lands at 60.
void WriteEntry(std::FILE* index, int32_t recordId, int32_t offset, int32_t length, int32_t extra) {
    // A record beyond the end of the index: the entries in between say "no record".
    const long end = FileLength(index);
    const long wanted = static_cast<long>(recordId) * IndexEntrySize;
    uint8_t entry[IndexEntrySize];
    for (long position = end - end % IndexEntrySize; position < wanted; position += IndexEntrySize) {
        WriteI32Le(entry, -1);
        WriteI32Le(entry + 4, 0);
        WriteI32Le(entry + 8, 0);
        std::fseek(index, position, SEEK_SET);
        std::fwrite(entry, 1, sizeof entry, index);
    }
    WriteI32Le(entry, offset);
    WriteI32Le(entry + 4, length);
    WriteI32Le(entry + 8, extra);
    std::fseek(index, wanted, SEEK_SET);
    std::fwrite(entry, 1, sizeof entry, index);
}

} // namespace

bool WriteRecordPatch(int32_t indexFileId, int32_t dataFileId, int32_t recordId, int32_t extra,
                      std::span<const uint8_t> bytes, int32_t length) {
    // A length of zero or less passes, as it means removal. The test for a positive length comes
    // before the cast, which would turn a negative number into a huge one.
    if (!IsValidFileId(indexFileId) || !IsValidFileId(dataFileId) || recordId < 0 ||
        recordId > MaxPatchedRecordId || (length > 0 && static_cast<size_t>(length) > bytes.size())) {
        ReportError("A record patch (file %d, record %d, %d bytes) is refused.\n", dataFileId, recordId,
                    length);
        return false;
    }
    // The cache is told before the file checks, so this happens even when the patch is then
    // dropped.
    CDHDCache::DropRecord(dataFileId, recordId);
    if (!IsFromHardDisk(indexFileId) || !IsFromHardDisk(dataFileId)) {
        ReportError("A record patch for '%s' is dropped: the file is not on the hard disk.\n",
                    DataFileTable[dataFileId].name);
        return false;
    }
    OpenedFile(indexFileId).file->Unmap();
    FileHandle index = OpenWritable(indexFileId);
    if (!index) {
        Remap(indexFileId);
        return false;
    }
    // These values stand for "no record". With an old length of 0, a new record of one byte or
    // more takes the appending branch.
    int32_t oldOffset = -1;
    int32_t oldLength = 0;
    uint8_t oldEntry[IndexEntrySize];
    const long entryPosition = static_cast<long>(recordId) * IndexEntrySize;
    // An entry past the end of the index, or one without a record, counts as no record.
    if (entryPosition + IndexEntrySize <= FileLength(index.get()) &&
        std::fseek(index.get(), entryPosition, SEEK_SET) == 0 &&
        std::fread(oldEntry, 1, sizeof oldEntry, index.get()) == sizeof oldEntry) {
        oldOffset = ReadI32Le(oldEntry);
        oldLength = ReadI32Le(oldEntry + 4);
        if (oldOffset < 0 || oldLength < 0) {
            oldOffset = -1;
            oldLength = 0;
        }
    }
    // Suppose the old record has 100 bytes. A new one of 120 is appended and the old bytes stay
    // behind unused; one of 80 overwrites the start of the old place. The entry then says 80, so a
    // later record of 90 is appended, although 100 bytes were once there.
    if (length > oldLength) {
        OpenedFile(dataFileId).file->Unmap();
        FileHandle data = OpenWritable(dataFileId);
        if (!data) {
            return RefuseWithoutWriting(dataFileId, indexFileId);
        }
        // Measuring the length has moved the stream to the end, so the write below appends without
        // a seek.
        const long newOffset = FileLength(data.get());
        std::fwrite(bytes.data(), 1, static_cast<size_t>(length), data.get());
        // Closing flushes the buffered bytes, which has to happen before the file is mapped again.
        data.reset();
        WriteEntry(index.get(), recordId, static_cast<int32_t>(newOffset), length, extra);
        Remap(dataFileId);
    } else if (length < 1) {
        // Removal touches the index alone; the data file stays mapped and keeps the old bytes.
        WriteEntry(index.get(), recordId, -1, 0, extra);
    } else {
        OpenedFile(dataFileId).file->Unmap();
        FileHandle data = OpenWritable(dataFileId);
        if (!data) {
            return RefuseWithoutWriting(dataFileId, indexFileId);
        }
        WriteEntry(index.get(), recordId, oldOffset, length, extra);
        std::fseek(data.get(), oldOffset, SEEK_SET);
        std::fwrite(bytes.data(), 1, static_cast<size_t>(length), data.get());
        data.reset();
        Remap(dataFileId);
    }
    // The stream is closed first, so that the new mapping sees the finished entry.
    index.reset();
    Remap(indexFileId);
    return true;
}

// A static record is 8 bytes, plus the 32-bit number at its start, plus two bytes for each unit of
// the 16-bit number at offset 6. With 100 and 44 that gives 100 + 88 + 8 = 196. The sum is made in
// 64 bits because the first number alone can exceed the 32-bit signed range.
int32_t ArtRecordLength(std::span<const uint8_t> bytes, int32_t artId) {
    int64_t length = LandArtLength;
    if (artId >= FirstStaticArtId) {
        if (bytes.size() < 8) {
            return -1;
        }
        length = static_cast<int64_t>(ReadU32Le(bytes.data())) +
                 2 * static_cast<int64_t>(ReadU16Le(bytes.data() + 6)) + 8;
    }
    // The stored length must not reach past what the server actually sent.
    return length <= static_cast<int64_t>(bytes.size()) ? static_cast<int32_t>(length) : -1;
}

// Of lengthField only the value -1 matters; otherwise the length comes from the bytes themselves.
bool PatchArtRecord(std::span<const uint8_t> bytes, int32_t artId, int32_t lengthField, int32_t extra) {
    if (artId < 0 || artId > 0xFFFF) {
        return false;
    }
    bool written = false;
    if (lengthField == -1) {
        written = WriteRecordPatch(ArtIndexFileId, ArtDataFileId, artId, extra, {}, 0);
    } else {
        const int32_t length = ArtRecordLength(bytes, artId);
        if (length < 0) {
            ReportError("Art record %d is shorter than its stated length and is refused.\n", artId);
            return false;
        }
        written = WriteRecordPatch(ArtIndexFileId, ArtDataFileId, artId, extra, bytes, length);
    }
    // The change is announced even if the write was refused, but not after the early returns
    // above. Static ids are sent counted from zero, so 0x4005 goes out as 5.
    if (artId < FirstStaticArtId) {
        LandTileChanged().Emit(artId);
    } else {
        StaticGraphicChanged().Emit(artId - FirstStaticArtId);
    }
    return written;
}
