#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// Access to the data files through the search paths, and the registry that pins every file found
// once to the full path it was found under.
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
    static std::FILE* Open(const char* name, const char* mode);
    // As Open, but a name not yet registered is opened by exactly this path.
    static std::FILE* OpenPath(const char* path, const char* mode);
    static int Seek(std::FILE* file, long offset, int base);
    static size_t Read(void* buffer, size_t elementSize, size_t count, std::FILE* file);
    static size_t Write(const void* buffer, size_t elementSize, size_t count, std::FILE* file);
    static void Close(std::FILE* file);
    // The whole file; 0 and the bytes untouched when it cannot be opened, is empty or reads short.
    static size_t ReadWhole(const char* name, std::vector<uint8_t>& bytes);
    static int64_t GetSize(std::FILE* file);
    // The full path a name was registered under, or empty.
    static std::string RegisteredPath(const char* name);
};
