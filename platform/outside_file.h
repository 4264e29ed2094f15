#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

namespace platform {

// Every file the program did not make in this run (data files, settings, text tables) may be a
// folder, a pipe, a device or a file without end. They are all opened here: without blocking, and
// only when they turn out to be a regular file no larger than the caller allows.

enum class FileRefusal {
    None,
    Missing,
    // A folder, a pipe, a device or a socket; or a link where links are refused.
    NotRegularFile,
    TooLarge,
    // No permission, or a read error.
    Unreadable,
};

// Words for a report: "'qx.cfg' is not a regular file".
const char* DescribeRefusal(FileRefusal refusal);

enum class FileAccess {
    Read,
    ReadWrite,
    // Created when missing, emptied when not ("w" of stdio).
    CreateEmpty,
    // Created when missing, written at its end ("a" of stdio).
    Append,
};

struct FileRules {
    // Larger files are refused before anything is read.
    uint64_t sizeLimit = 0;
    FileAccess access = FileAccess::Read;
    // Off for files the program writes itself, so a link planted in their place is refused.
    bool followLinks = true;
    // For a file that names the account: made readable by this user only when it is created, and an
    // existing one opened for writing loses its group and others' bits.
    bool userOnly = false;
};

// A regular file opened by those rules; the descriptor closes with the object.
class OutsideFile {
  public:
    OutsideFile() = default;
    OutsideFile(const OutsideFile&) = delete;
    OutsideFile& operator=(const OutsideFile&) = delete;
    OutsideFile(OutsideFile&& other) noexcept;
    OutsideFile& operator=(OutsideFile&& other) noexcept;
    ~OutsideFile() { Close(); }

    static OutsideFile Open(const std::string& path, const FileRules& rules);

    bool IsOpen() const { return descriptor_ >= 0; }
    FileRefusal Refusal() const { return refusal_; }
    // The system's error number behind a refusal, 0 when there is none.
    int Error() const { return error_; }
    // The size when it was opened.
    uint64_t Size() const { return size_; }
    int Descriptor() const { return descriptor_; }

    // The whole file from its start; a file that has grown past the limit since it was opened is
    // refused, and any read error ends the read.
    FileRefusal ReadAll(std::string& contents);
    FileRefusal ReadAll(std::vector<uint8_t>& contents);
    // Fills `into` with the bytes from `offset` on; false when they are not all there any more (the
    // file shrank since it was opened) or cannot be read.
    bool ReadRange(uint64_t offset, std::span<char> into);

    // Hands the descriptor over to a stdio stream of the mode ("rb", "r+b"); null when that fails.
    std::FILE* ReleaseToStream(const char* mode);
    void Close();

  private:
    template <class Bytes> FileRefusal ReadAllInto(Bytes& contents);

    int descriptor_ = -1;
    FileRefusal refusal_ = FileRefusal::Missing;
    int error_ = 0;
    uint64_t size_ = 0;
    uint64_t sizeLimit_ = 0;
};

// Opens and reads a whole file; contents are left untouched unless the result is None.
FileRefusal ReadOutsideFile(const std::string& path, const FileRules& rules, std::string& contents);
FileRefusal ReadOutsideFile(const std::string& path, const FileRules& rules, std::vector<uint8_t>& contents);

// Whether anything at all stands under the name (a link is not followed); never opens it.
bool PathEntryExists(const std::string& path);

} // namespace platform
