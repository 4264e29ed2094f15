#pragma once

#include "core/outside_files.h"

#include <string>
#include <string_view>

// Every rewritten user file goes through here: the new contents go to a temporary file beside the old
// one, which is then renamed over it, so a crash or a full disk leaves either the old or the new file
// whole. The old file keeps its mode; a new one gets the mode of its kind. A failure is reported and
// returns false; the program goes on.
// reportFailure false: the caller has another place to try and reports itself.
bool WriteFileAtomically(const std::string& path, std::string_view contents, const FileKind& kind,
                         bool reportFailure = true);

// Lets a test stop a write between the complete temporary file and the rename, as a crash would there.
using BeforeRenameHook = bool (*)(const std::string& path);
void SetBeforeRenameHookForTest(BeforeRenameHook hook);
