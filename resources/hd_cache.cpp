/*
 * Opens the files of the data-file table, from the install folder or else from the CD, and hands
 * out records copied into an arena laid over a mapped cache file. Reset() picks the folder and
 * must run before Init(), which makes the cache file and opens the table; Shutdown() closes both
 * and deletes the cache file. They all share the one CacheState. A load returns the arena's copy
 * when there is one, else it stores a block and copies the bytes in from the opened file. Without
 * an arena the loads return null.
 */
#include "resources/hd_cache.h"

#include "core/report.h"
#include "platform/files.h"
#include "platform/instance_marker.h"
#include "platform/outside_file.h"
#include "resources/data_file_paths.h"
#include "resources/data_file_table.h"
#include "resources/verdata.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace {

// A folder or another user's file may stand under the first name: the next names are tried, and
// without any the program runs without the cache.
constexpr int CacheNameCount = 4;

// The arena works on the bytes that file maps, so it must go before file does. The open flag means
// that Init() has run, not that a cache exists: arena stays null when no cache file could be made.
struct CacheState {
    std::string folder;
    std::string path;
    bool open = false;
    std::unique_ptr<WritableMappedFile> file;
    std::unique_ptr<CacheArena> arena;
};

CacheState& State() {
    static CacheState state;
    return state;
}

std::string CacheFilePathIn(const std::string& folder, int index) {
    return folder + "/cache" + std::to_string(index) + ".qx";
}

// The first cache file that can be made afresh, its path kept in the state; false when none can.
bool CreateCacheFile(CacheState& state) {
    for (int index = 0; index < CacheNameCount; ++index) {
        const std::string path = CacheFilePathIn(state.folder, index);
        // What cannot be removed (a folder) is not this program's to touch: the next name is tried.
        if (platform::PathEntryExists(path) && !platform::RemoveFile(path)) {
            continue;
        }
        auto file = std::make_unique<WritableMappedFile>(path, CDHDCache::FileSize,
                                                         platform::WritableMapping::Creation::FreshPrivate);
        // Only a name whose mapping opens reaches the state, so a failed try leaves path, file and
        // arena as they were and the loop goes on to the next name.
        if (uint8_t* bytes = file->Open()) {
            state.path = path;
            state.file = std::move(file);
            state.arena = std::make_unique<CacheArena>(bytes, CDHDCache::FileSize, CDHDCache::EntryCount);
            state.arena->Format();
            return true;
        }
    }
    return false;
}

// Blocks are stored under the id of their first record. With 8 records per block, record 13 gives
// 13 - 13 % 8 = 8; with 0 or 1 per block each record is its own block, which also keeps the
// remainder from dividing by zero.
int32_t BlockFirstId(int32_t fileId, int32_t recordId) {
    const int32_t perBlock = DataFileTable[fileId].recordsPerBlock;
    return perBlock < 2 ? recordId : recordId - recordId % perBlock;
}

[[noreturn]] void StopForMissingFile(const char* name) {
    CloseAllDataFiles();
    ReportFatal(
        "CDHDCache::Init(): cannot open file '%s' from either HD or CD. Please insert the Tolavr Online CD "
        "and try again. If the problems persist, try a re-installation of the game.\n",
        name);
}

// The install folder wins over the CD. A file found in neither stops the program when the row
// requires it, and otherwise leaves the row marked absent.
void OpenTableFile(int fileId) {
    DataFileInfo& row = DataFileTable[fileId];
    OpenedDataFile& opened = OpenedFile(fileId);
    opened = OpenedDataFile{};
    // Absent until the mapping stands, so that each early return below leaves the row in step with
    // its empty OpenedDataFile.
    row.present = 0;
    std::string path = InstallFilePath(row.name);
    DataFileSource source = DataFileSource::HardDisk;
    if (!platform::IsRegularFile(path)) {
        path = CdFilePath(row.name);
        source = DataFileSource::Cd;
        if (path.empty() || !platform::IsRegularFile(path)) {
            if (row.required != 0) {
                StopForMissingFile(row.name);
            }
            return;
        }
    }
    opened.file = std::make_unique<MappedFile>(path);
    // A file that opens but cannot be mapped (an empty one) is absent, never present without a view.
    if (opened.file->Open(row.required != 0) == nullptr) {
        opened = OpenedDataFile{};
        if (row.required != 0) {
            StopForMissingFile(row.name);
        }
        return;
    }
    opened.source = source;
    row.present = 1;
}

} // namespace

void CDHDCache::Reset() {
    CacheState& state = State();
    // The arena goes first because it points into the bytes that the file maps.
    state.arena.reset();
    state.file.reset();
    CloseAllDataFiles();
    ClearVerdata();
    state.open = false;
    state.folder = platform::PrivateCacheFolder();
    state.path = state.folder.empty() ? std::string() : CacheFilePathIn(state.folder, 0);
    // The cache file of the running instance is not to be touched; the person learns why this one
    // stops instead of seeing it vanish.
    if (GetInstanceIndex() != 0) {
        ReportFatal("Another instance of QX is already running (it holds the report marker in '%s').\n",
                    platform::MarkerFolder().c_str());
    }
}

void CDHDCache::Init() {
    CacheState& state = State();
    if (state.open) {
        return;
    }
    if (state.folder.empty()) {
        ReportFatal("No private folder for the cache file.\n");
    }
    // Set before the cache file is tried, so a run without a cache also counts as open and a
    // second Init() does not open the table again.
    state.open = true;
    if (!CreateCacheFile(state)) {
        ReportError("No cache file can be made in '%s'; the program runs without it, and records that only "
                    "the CD holds are not read.\n",
                    state.folder.c_str());
    }
    // Runs with or without a cache file, since the source files are mapped on their own.
    for (int fileId = 0; fileId < DataFileCount; ++fileId) {
        OpenTableFile(fileId);
    }
}

void CDHDCache::Shutdown() {
    CacheState& state = State();
    state.open = false;
    state.arena.reset();
    // A file object exists only when this run made the cache file. Otherwise path merely names the
    // first candidate, which may be something else's and must not be removed.
    if (state.file) {
        state.file->Close();
        state.file.reset();
        platform::RemoveFile(state.path);
    }
    CloseAllDataFiles();
    ClearVerdata();
}

int32_t CDHDCache::Allocate(int32_t fileId, int32_t firstId, int32_t size) {
    return State().arena ? State().arena->Allocate(fileId, firstId, size) : -1;
}

int32_t CDHDCache::Release(int32_t entry) {
    return State().arena ? State().arena->Release(entry) : -1;
}

void CDHDCache::Touch(int32_t entry) {
    if (State().arena) {
        State().arena->Touch(entry);
    }
}

const uint8_t* CDHDCache::LoadRecord(int32_t fileId, int32_t recordId, int32_t offset, int32_t length) {
    CacheArena* arena = State().arena.get();
    if (arena == nullptr || !IsFilePresent(fileId)) {
        return nullptr;
    }
    // The key is the file and record id alone: on a hit offset and length are not looked at, so
    // callers must pass the same extent for a record each time.
    if (const uint8_t* cached = arena->Find(fileId, recordId)) {
        return cached;
    }
    const OpenedDataFile& opened = OpenedFile(fileId);
    // The signs are checked first, because a negative value turned into size_t would become huge
    // and could wrap the sum.
    if (offset < 0 || length <= 0 ||
        static_cast<size_t>(offset) + static_cast<size_t>(length) > opened.Size()) {
        return nullptr;
    }
    uint8_t* block = arena->Store(fileId, recordId, length);
    if (block != nullptr) {
        std::memcpy(block, opened.View() + offset, static_cast<size_t>(length));
    }
    return block;
}

const uint8_t* CDHDCache::LoadBlock(int32_t fileId, int32_t recordId) {
    CacheArena* arena = State().arena.get();
    if (arena == nullptr || !IsFilePresent(fileId) || recordId < 0) {
        return nullptr;
    }
    const DataFileInfo& row = DataFileTable[fileId];
    const size_t recordSize = static_cast<size_t>(row.recordSize);
    const OpenedDataFile& opened = OpenedFile(fileId);
    // The whole record must lie inside the file. This also puts the start of its block inside, so
    // the subtraction from Size() further down cannot wrap.
    if (row.recordSize <= 0 || (static_cast<size_t>(recordId) + 1) * recordSize > opened.Size()) {
        return nullptr;
    }
    const int32_t first = BlockFirstId(fileId, recordId);
    const size_t recordOffset = static_cast<size_t>(recordId - first) * recordSize;
    if (uint8_t* cached = arena->Find(fileId, first)) {
        return cached + recordOffset;
    }
    // At least one record, so that a row with 0 records per block still stores the record asked
    // for.
    const size_t blockSize = static_cast<size_t>(std::max(row.recordsPerBlock, 1)) * recordSize;
    uint8_t* block = arena->Store(fileId, first, static_cast<int32_t>(blockSize));
    if (block == nullptr) {
        return nullptr;
    }
    const size_t start = static_cast<size_t>(first) * recordSize;
    // The last block of a file may be short. With 10 records of 16 bytes and 8 per block, record 9
    // has first id 8 and start 128: 32 bytes are copied, 96 are zeroed, and the result is block +
    // 16.
    const size_t copied = std::min(blockSize, opened.Size() - start);
    std::memcpy(block, opened.View() + start, copied);
    std::memset(block + copied, 0, blockSize - copied);
    return block + recordOffset;
}

void CDHDCache::DropRecord(int32_t fileId, int32_t recordId) {
    CacheArena* arena = State().arena.get();
    // The id is checked before OpenedFile() is indexed with it. Records of files opened from the
    // hard disk are left in the arena.
    if (arena == nullptr || !IsValidFileId(fileId) || OpenedFile(fileId).source != DataFileSource::Cd) {
        return;
    }
    arena->Drop(fileId, BlockFirstId(fileId, recordId));
}

const std::string& CDHDCache::CacheFilePath() {
    return State().path;
}

CacheArena* CDHDCache::Arena() {
    return State().arena.get();
}
