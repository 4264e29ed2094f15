#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// The largest size accepted of each kind of data file; a larger one is refused like a broken one,
// before anything is read.
struct DataFileLimits {
    // Files whose records are found through offsets, which are signed 32-bit.
    static constexpr uint64_t Indexed = 0x7FFFFFFF;
    // Tables read whole into memory (hues, fonts, tile data, animation data): each format needs
    // about 1 MB at most.
    static constexpr uint64_t Table = 16 * 1024 * 1024;
    // Localised strings: the numbered string files, the string tables and the language list.
    static constexpr uint64_t Strings = 32 * 1024 * 1024;
};

// Access to the data files through the search paths, and the registry that pins every file found
// once to the full path it was found under. Only regular files are opened, never blocking: a
// folder, a pipe or a device under a data file's name, or a file beyond the size limit, is
// reported and taken as missing.
class DataFile {
  public:
    static constexpr int MaxSearchPaths = 9;
    static constexpr size_t MaxSearchPathLength = 511;
    static constexpr int MaxOpenFileEntries = 999;
    static constexpr size_t MaxRegisteredNameLength = 1023;

    // Sets up the install folder, the CD folder and the search paths, once; every other call
    // runs it first.
    static void Init();
    static void Shutdown();
    // The install and the CD directory.
    static const char* BasePath();
    static const char* CdPath();
    // Search path i, or null past the last one.
    static const char* GetSearchPath(int index);
    // directory joined with name when such a file exists, else null; valid until the next join.
    static const char* PathIfExists(const char* directory, const char* name);
    static void AddSearchPath(const char* directory);

    static int SearchPathCount();

    // A stdio handle of the file, found through the registry or else the search paths; null when
    // no search path holds it. Each call gives a handle of its own, which the caller closes.
    static std::FILE* Open(const char* name, const char* mode, uint64_t sizeLimit = DataFileLimits::Indexed);
    // As Open, but a name not yet registered is opened by exactly this path.
    static std::FILE* OpenPath(const char* path, const char* mode,
                               uint64_t sizeLimit = DataFileLimits::Indexed);
    static int Seek(std::FILE* file, long offset, int base);
    static size_t Read(void* buffer, size_t elementSize, size_t count, std::FILE* file);
    static size_t Write(const void* buffer, size_t elementSize, size_t count, std::FILE* file);
    static void Close(std::FILE* file);
    // The whole file; 0 and the bytes untouched when it cannot be opened, is empty, is larger than
    // the limit or reads short.
    static size_t ReadWhole(const char* name, std::vector<uint8_t>& bytes, uint64_t sizeLimit);
    static int64_t GetSize(std::FILE* file);
    // The full path a name was registered under, or empty.
    static std::string RegisteredPath(const char* name);
};
