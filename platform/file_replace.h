#pragma once

#include <string>
#include <string_view>

namespace platform {

enum class ReplaceResult {
    Replaced,
    // A link, a folder, a pipe or a device stands under the name: it is left as it is.
    NotRegularFile,
    CannotCreate,
    CannotWrite,
    // Stopped by the test hook between the complete temporary file and the rename.
    Stopped,
    CannotRename,
};

// What a file that does not exist yet is created as; an existing file keeps its own mode, less what
// lets others read a file of this user only.
enum class NewFileAccess {
    // Files that name the account or hold its settings: this user only (0600; an existing file loses
    // its group and others' bits).
    OwnerOnly,
    // Readable by others (0644).
    Shared,
};

// Lets a test stop a replacement after the temporary file is complete, as a crash there would.
using BeforeRenameCheck = bool (*)(const std::string& path);

// Writes the contents to a new file beside the old one, gives it the old file's mode, puts it on
// disk, renames it over the old one and puts the folder on disk; a crash or a full disk leaves
// either the old or the new file whole. The new file has no name until it is complete where the
// system allows it, and otherwise a unique one; it is created exclusively, so a link planted under
// any name is never followed.
ReplaceResult ReplaceFileContents(const std::string& path, std::string_view contents, NewFileAccess access,
                                  BeforeRenameCheck beforeRename = nullptr);

} // namespace platform
