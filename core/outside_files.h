#pragma once

#include "platform/outside_file.h"

#include <cstdint>
#include <optional>
#include <string>

// A kind of file the program reads whole from outside, with the largest size it accepts of it.
struct FileKind {
    uint64_t sizeLimit;
    // The program rewrites it: a link planted in its place is refused, never followed.
    bool writtenByProgram;
    // A new file of this kind is readable by this user only.
    bool holdsAccountData;
};

constexpr uint64_t Megabytes(uint64_t count) {
    return count * 1024 * 1024;
}

// "qx.cfg" and its per-character copies: they name the account. A few kilobytes in use; a few
// megabytes leave room for any number of hand-written comments.
inline constexpr FileKind PreferencesFile{Megabytes(4), true, true};
// Other files the program keeps for itself: "macros.txt", "chardata.mul", "verinfo", "metrics.txt".
inline constexpr FileKind ProgramFile{Megabytes(4), true, false};
// Text the program only reads: "login.cfg", "keynames.txt", "mobtypes.txt", the ".def" tables.
inline constexpr FileKind TextTableFile{Megabytes(4), false, false};

platform::FileRules ReadRulesFor(const FileKind& kind);

// The whole file, or nothing when it is missing or refused; a refusal (not a regular file, too
// large, unreadable) is reported with the file's name and the file is then treated as missing.
// refusal, when given, tells the two apart.
std::optional<std::string> ReadWholeFile(const std::string& path, const FileKind& kind,
                                         platform::FileRefusal* refusal = nullptr);

// Reports a refused outside file by name; a missing one is not reported.
void ReportRefusedFile(const std::string& path, platform::FileRefusal refusal);
