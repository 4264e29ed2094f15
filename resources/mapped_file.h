#pragma once

#include "platform/files.h"
#include "resources/data_file.h"

#include <cstddef>
#include <cstdint>
#include <string>

// A data file mapped whole for reading; the view stays valid until Unmap or destruction.
class MappedFile {
  public:
    // A file larger than the limit is refused.
    explicit MappedFile(std::string path, uint64_t sizeLimit = DataFileLimits::Indexed);
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile() { Unmap(); }

    // Maps the file (again, at its current size) and gives the view, or null. A missing, empty or
    // unmappable file, or one that is not a regular file or is too large, is reported, with a
    // "File Error" box when showErrors is set.
    const uint8_t* Open(bool showErrors);
    // Copies what lies inside the file of [offset, offset + length) and gives the bytes copied.
    size_t Read(size_t offset, size_t length, void* destination) const;
    void Unmap() { mapping_.Close(); }

    const uint8_t* View() const { return mapping_.Data(); }
    size_t Size() const { return mapping_.Size(); }
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
    uint64_t sizeLimit_;
    platform::ReadOnlyMapping mapping_;
};

// A file of fixed size mapped for reading and writing.
class WritableMappedFile {
  public:
    WritableMappedFile(
        std::string path, size_t size,
        platform::WritableMapping::Creation creation = platform::WritableMapping::Creation::OpenOrCreate);
    WritableMappedFile(const WritableMappedFile&) = delete;
    WritableMappedFile& operator=(const WritableMappedFile&) = delete;
    ~WritableMappedFile() { Close(); }

    uint8_t* Open();
    // Flushes the view to the file and unmaps it.
    void Close() { mapping_.Close(); }

    uint8_t* View() const { return mapping_.Data(); }
    size_t Size() const { return size_; }
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
    size_t size_;
    platform::WritableMapping::Creation creation_;
    platform::WritableMapping mapping_;
};
