/*
 * Plants things that are not ordinary files at a path, names them for test messages and states the
 * refusal to expect for each. A test can loop over the kinds, plant one, open it and compare the
 * answer with ExpectedRefusal.
 */
#include "testkit/hostile_files.h"

#include "platform/files.h"

#include <fstream>
#include <system_error>

namespace testkit {

namespace {

// Widened before the shift, because 64 << 30 does not fit a 32-bit int.
constexpr std::uintmax_t HugeSize = std::uintmax_t{64} << 30;

} // namespace

const char* HostileFileName(HostileFile kind) {
    switch (kind) {
    case HostileFile::Directory:
        return "a directory";
    case HostileFile::NamedPipe:
        return "a named pipe";
    case HostileFile::LinkToDevZero:
        return "a link to /dev/zero";
    case HostileFile::HugeSparseFile:
        return "a huge sparse file";
    case HostileFile::EmptyFile:
        return "an empty file";
    }
    return "";
}

bool PlantHostileFile(const std::filesystem::path& path, HostileFile kind) {
    std::error_code error;
    // Removes a link itself and not its target, so a planted link to /dev/zero can be replaced. A
    // path that does not exist is no error.
    std::filesystem::remove_all(path, error);
    switch (kind) {
    case HostileFile::Directory:
        return std::filesystem::create_directory(path, error);
    case HostileFile::NamedPipe:
        return platform::MakeNamedPipe(path.string());
    case HostileFile::LinkToDevZero:
        std::filesystem::create_symlink("/dev/zero", path, error);
        return !error;
    case HostileFile::HugeSparseFile:
    case HostileFile::EmptyFile: {
        // The unnamed stream creates the file and closes it within this statement, before the
        // resize below.
        std::ofstream{path, std::ios::binary};
        if (kind == HostileFile::HugeSparseFile) {
            std::filesystem::resize_file(path, HugeSize, error);
        }
        // For an empty file, error still holds the result of remove_all, so a failed removal also
        // gives false.
        return !error && std::filesystem::exists(path);
    }
    }
    return false;
}

platform::FileRefusal ExpectedRefusal(HostileFile kind) {
    switch (kind) {
    case HostileFile::HugeSparseFile:
        // Refused by its size before anything is allocated for it.
        return platform::FileRefusal::TooLarge;
    case HostileFile::EmptyFile:
        return platform::FileRefusal::None;
    case HostileFile::Directory:
    case HostileFile::NamedPipe:
    case HostileFile::LinkToDevZero:
        break;
    }
    // A pipe is refused without waiting for a writer that never comes.
    return platform::FileRefusal::NotRegularFile;
}

} // namespace testkit
