/*
 * Wraps the platform's file mappings with a path, a size rule and error messages. The constructors
 * only store their arguments; Open does the mapping and turns each failure into null. The mapping
 * member owns the view, so pointers from Open or View must not be used after the object unmaps or
 * is destroyed.
 */
#include "resources/mapped_file.h"

#include "core/memory.h"
#include "core/message_box.h"
#include "core/outside_files.h"
#include "core/report.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* FileErrorCaption = "File Error";

// The format must take a string and then an int, in that order. A very long path is cut to fit the
// buffer.
void ShowFileError(const char* format, const std::string& path, int errorCode) {
    char text[1200];
    std::snprintf(text, sizeof text, format, path.c_str(), errorCode);
    ShowMessageBox(text, FileErrorCaption, false);
}

} // namespace

MappedFile::MappedFile(std::string path, uint64_t sizeLimit)
    : path_(std::move(path)), sizeLimit_(sizeLimit) {}

const uint8_t* MappedFile::Open(bool showErrors) {
    if (path_.empty()) {
        return nullptr;
    }
    using Result = platform::ReadOnlyMapping::Result;
    const Result result = mapping_.Open(path_, sizeLimit_);
    switch (result) {
    case Result::Mapped:
        return mapping_.Data();
    case Result::OutOfMemory:
        OnOutOfMemory();
    case Result::NotRegularFile:
    case Result::TooLarge:
        // Both refusals share this branch, so the result is tested again to report the right
        // reason. They rest on the file's kind or size, and the box shows 0 in place of an error
        // code.
        ReportRefusedFile(path_, result == Result::TooLarge ? platform::FileRefusal::TooLarge
                                                            : platform::FileRefusal::NotRegularFile);
        if (showErrors) {
            ShowFileError("Failed to open file %s: Error %d.", path_, 0);
        }
        return nullptr;
    case Result::Empty:
        // An empty file has nothing to map; it is refused like a missing one, never handed out
        // as a null view.
        ReportError("File '%s' is empty.\n", path_.c_str());
        if (showErrors) {
            ShowFileError("Failed to open file %s: Error %d.", path_, 0);
        }
        return nullptr;
    case Result::OpenFailed:
        if (showErrors) {
            ShowFileError("Failed to open file %s: Error %d.", path_, mapping_.LastError());
        }
        return nullptr;
    case Result::MapFailed:
        if (showErrors) {
            ShowFileError("Failed to create mapping for file %s: Error %d.", path_, mapping_.LastError());
        }
        return nullptr;
    }
    return nullptr;
}

size_t MappedFile::Read(size_t offset, size_t length, void* destination) const {
    // Testing the offset first keeps the subtraction below from wrapping. For a file of 100 bytes,
    // offset 90 and length 20 copy 10 bytes, while offset 100 copies none.
    if (View() == nullptr || offset >= Size()) {
        return 0;
    }
    const size_t count = std::min(length, Size() - offset);
    std::memcpy(destination, View() + offset, count);
    return count;
}

WritableMappedFile::WritableMappedFile(std::string path, size_t size,
                                       platform::WritableMapping::Creation creation)
    : path_(std::move(path)), size_(size), creation_(creation) {}

uint8_t* WritableMappedFile::Open() {
    if (path_.empty()) {
        return nullptr;
    }
    using Result = platform::WritableMapping::Result;
    // There is no showErrors choice here: a failed open brings up the box.
    switch (mapping_.Open(path_, size_, creation_)) {
    case Result::Mapped:
        return mapping_.Data();
    case Result::OutOfMemory:
        OnOutOfMemory();
    case Result::OpenFailed:
        ShowFileError("Failed to open file %s: Error %d.", path_, mapping_.LastError());
        return nullptr;
    // These two give null without a message, so the caller has to handle the null itself.
    case Result::SizeFailed:
    case Result::MapFailed:
        return nullptr;
    }
    return nullptr;
}
