#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Data file names are stored the way the game's installer wrote them: any case, with "\" between
// folders. Both are resolved here, so the rest of the program can name files as the data says.

// The name with every "\" turned into "/".
std::string NormalizeSeparators(std::string_view name);

// The folder joined with the name, each component of the name matched without regard to case
// against what already exists; components that match nothing are kept as given, so the result
// also serves to create a new file.
std::string ResolvePath(std::string_view folder, std::string_view name);
// How many times a folder has been listed to match a name, for tests.
uint64_t FolderListingsMade();

bool IsRegularFile(const std::string& path);
std::optional<uint64_t> FileSize(const std::string& path);
bool RemoveFile(const std::string& path);

// A whole file mapped for reading. An empty file cannot be mapped and is refused like a missing one;
// so is anything but a regular file, and a file larger than the caller's limit.
class ReadOnlyMapping {
  public:
    ReadOnlyMapping() = default;
    ReadOnlyMapping(const ReadOnlyMapping&) = delete;
    ReadOnlyMapping& operator=(const ReadOnlyMapping&) = delete;
    ~ReadOnlyMapping() { Close(); }

    enum class Result { Mapped, OpenFailed, NotRegularFile, TooLarge, Empty, MapFailed, OutOfMemory };
    Result Open(const std::string& path, uint64_t sizeLimit);
    void Close();

    const uint8_t* Data() const { return data_; }
    size_t Size() const { return size_; }
    // The system's error number of the last failure.
    int LastError() const { return lastError_; }

  private:
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    int lastError_ = 0;
};

// A file of fixed size mapped for reading and writing; changes reach the file at Flush or Close.
class WritableMapping {
  public:
    enum class Creation {
        OpenOrCreate,
        // A new file only: an existing file or link of that name is removed first, and the new
        // file is created exclusively without following links, readable by this user only.
        FreshPrivate,
    };

    WritableMapping() = default;
    WritableMapping(const WritableMapping&) = delete;
    WritableMapping& operator=(const WritableMapping&) = delete;
    ~WritableMapping() { Close(); }

    enum class Result { Mapped, OpenFailed, SizeFailed, MapFailed, OutOfMemory };
    Result Open(const std::string& path, size_t size, Creation creation);
    void Flush();
    void Close();

    uint8_t* Data() const { return data_; }
    size_t Size() const { return size_; }
    int LastError() const { return lastError_; }

  private:
    uint8_t* data_ = nullptr;
    size_t size_ = 0;
    int descriptor_ = -1;
    int lastError_ = 0;
};

// Makes every missing folder of the relative path inside the base folder ("" for the current
// one), readable by this user only. Nothing is made through a link, a ".." or an absolute path: false
// when a component is one of those, stands there as something other than a folder, or cannot be made.
bool MakeFoldersInside(const std::string& base, std::string_view relative);

// Test fixtures put a named pipe where a file is expected; false when it cannot be made.
bool MakeNamedPipe(const std::string& path);

// A folder of this user's own for caches: $XDG_CACHE_HOME/qx or ~/.cache/qx, created with
// owner-only access; empty when it cannot be made safe (not a directory, another owner, open to
// others). Tests point it at a folder of their own.
std::string PrivateCacheFolder();
void SetPrivateCacheFolderForTest(std::string folder);

// A folder of this user's own for files the program writes for the player (the journal log, the
// speech filter lists): $XDG_DATA_HOME/qx or ~/.local/share/qx, made and checked as the cache folder
// is. Tests point it at a folder of their own.
std::string PrivateDataFolder();
void SetPrivateDataFolderForTest(std::string folder);

} // namespace platform
