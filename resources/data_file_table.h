#pragma once

#include "resources/mapped_file.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// The 47 indexed data files by file id.
inline constexpr int DataFileCount = 47;

struct DataFileInfo {
    int32_t fileId;
    // How many consecutive fixed-size records are read from the CD together.
    int32_t recordsPerBlock;
    // Bytes per record, or -1 for variable-length records reached through an index file.
    int32_t recordSize;
    char name[40];
    uint8_t required;
    uint8_t present;
};

extern DataFileInfo DataFileTable[DataFileCount];

inline constexpr int32_t IndexEntrySize = 12;
inline constexpr int32_t MapBlockSize = 196;

enum class DataFileSource : uint8_t { None, HardDisk, Cd };

// What start-up opened for one file id.
struct OpenedDataFile {
    std::unique_ptr<MappedFile> file;
    DataFileSource source = DataFileSource::None;

    const uint8_t* View() const { return file ? file->View() : nullptr; }
    size_t Size() const { return file ? file->Size() : 0; }
};

OpenedDataFile& OpenedFile(int fileId);
bool IsValidFileId(int fileId);
bool IsFilePresent(int fileId);
bool IsFromHardDisk(int fileId);
// Unmaps every file and marks it absent.
void CloseAllDataFiles();
