#pragma once

#include "platform/outside_file.h"

#include <array>
#include <filesystem>

namespace testkit {

// What a broken or tampered installation may hold where the program expects a file.
enum class HostileFile {
    Directory,
    NamedPipe,
    // Never ends.
    LinkToDevZero,
    // Reports 64 GiB and holds nothing.
    HugeSparseFile,
    EmptyFile,
};

inline constexpr std::array<HostileFile, 5> AllHostileFiles = {
    HostileFile::Directory, HostileFile::NamedPipe, HostileFile::LinkToDevZero, HostileFile::HugeSparseFile,
    HostileFile::EmptyFile};

// How the one opener of outside files answers each of them.
platform::FileRefusal ExpectedRefusal(HostileFile kind);

const char* HostileFileName(HostileFile kind);

// Puts the hostile thing in place of whatever stands at the path; false when it cannot be made.
bool PlantHostileFile(const std::filesystem::path& path, HostileFile kind);

} // namespace testkit
