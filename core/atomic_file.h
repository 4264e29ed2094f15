#pragma once

#include <optional>
#include <string>
#include <string_view>

// Every rewritten user file goes through here: the new contents go to a temporary file beside the old
// one, which is then renamed over it, so a crash or a full disk leaves either the old or the new file
// whole. A failure is reported and returns false; the program goes on.
// reportFailure false: the caller has another place to try and reports itself.
bool WriteFileAtomically(const std::string& path, std::string_view contents, bool reportFailure = true);

// The whole file, or nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);

// Where WriteFileAtomically puts the new contents before the rename.
std::string TemporaryPathFor(const std::string& path);

// Lets a test stop a write between the complete temporary file and the rename, as a crash would there.
using BeforeRenameHook = bool (*)(const std::string& temporaryPath);
void SetBeforeRenameHookForTest(BeforeRenameHook hook);
