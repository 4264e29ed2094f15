#include "platform/file_replace.h"

#include "platform/process.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr mode_t OwnerOnlyMode = 0600;
constexpr mode_t SharedMode = 0644;
constexpr mode_t PermissionBits = 0777;
constexpr mode_t GroupAndOthers = 0077;
constexpr int NameAttempts = 100;

// The folder that holds the file, "." for a bare name.
std::string FolderOfPath(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool WriteAll(int descriptor, std::string_view contents) {
    size_t written = 0;
    while (written < contents.size()) {
        const ssize_t result = write(descriptor, contents.data() + written, contents.size() - written);
        if (result < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        written += static_cast<size_t>(result);
    }
    return true;
}

bool FillAndSync(int descriptor, std::string_view contents, mode_t mode) {
    return WriteAll(descriptor, contents) && fchmod(descriptor, mode) == 0 && fsync(descriptor) == 0;
}

// Without this the rename itself might not survive a crash, leaving the old file after all.
void SyncFolder(const std::string& folder) {
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        fsync(descriptor);
        close(descriptor);
    }
}

constexpr std::string_view TemporaryMark = ".tmp-";

std::string CandidateName(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return path + std::string(TemporaryMark) + std::to_string(getpid()) + "-" + std::to_string(counter++);
}

// The digits at the start of text, as a number no larger than limit; text then holds what follows.
std::optional<uint64_t> TakeNumber(std::string_view& text, uint64_t limit) {
    uint64_t number = 0;
    size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
        number = number * 10 + static_cast<uint64_t>(text[digits] - '0');
        if (number > limit) {
            return std::nullopt;
        }
        ++digits;
    }
    if (digits == 0) {
        return std::nullopt;
    }
    text.remove_prefix(digits);
    return number;
}

// The process id of a temporary file of the named file ("<name>.tmp-<pid>-<n>"), or nothing for
// any other name.
std::optional<int> TemporaryFileOwner(std::string_view entry, std::string_view fileName) {
    if (!entry.starts_with(fileName) || !entry.substr(fileName.size()).starts_with(TemporaryMark)) {
        return std::nullopt;
    }
    std::string_view rest = entry.substr(fileName.size() + TemporaryMark.size());
    const std::optional<uint64_t> pid = TakeNumber(rest, static_cast<uint64_t>(INT32_MAX));
    if (!pid || !rest.starts_with('-')) {
        return std::nullopt;
    }
    rest.remove_prefix(1);
    if (!TakeNumber(rest, UINT32_MAX) || !rest.empty()) {
        return std::nullopt;
    }
    return static_cast<int>(*pid);
}

// A process killed between naming a temporary file and the rename left it beside the file for good:
// such files of this file are removed, while the process that made one still runs it may be renaming
// it, and nothing else is touched.
void RemoveLeftoverTemporaryFiles(const std::string& path) {
    const std::string folder = FolderOfPath(path);
    const size_t slash = path.rfind('/');
    const std::string fileName = slash == std::string::npos ? path : path.substr(slash + 1);
    DIR* listing = opendir(folder.c_str());
    if (listing == nullptr) {
        return;
    }
    const int folderDescriptor = dirfd(listing);
    while (const dirent* entry = readdir(listing)) {
        const std::optional<int> owner = TemporaryFileOwner(entry->d_name, fileName);
        if (!owner || *owner == getpid() || IsProcessRunning(*owner)) {
            continue;
        }
        struct stat info {};
        if (fstatat(folderDescriptor, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode)) {
            unlinkat(folderDescriptor, entry->d_name, 0);
        }
    }
    closedir(listing);
}

// Gives the nameless file a fresh name beside the target; a name that exists, link or not, is
// passed over, never followed.
bool NameTemporaryFile(int descriptor, const std::string& path, std::string& temporaryPath) {
    const std::string self = "/proc/self/fd/" + std::to_string(descriptor);
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        temporaryPath = CandidateName(path);
        if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporaryPath.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            return true;
        }
        if (errno != EEXIST) {
            return false;
        }
    }
    return false;
}

ReplaceResult Finish(const std::string& temporaryPath, const std::string& path) {
    if (rename(temporaryPath.c_str(), path.c_str()) != 0) {
        unlink(temporaryPath.c_str());
        return ReplaceResult::CannotRename;
    }
    SyncFolder(FolderOfPath(path));
    return ReplaceResult::Replaced;
}

// The way for file systems without nameless files: a unique name from the start.
ReplaceResult ReplaceThroughNamedFile(const std::string& path, std::string_view contents, mode_t mode,
                                      BeforeRenameCheck beforeRename) {
    std::string temporaryPath;
    int descriptor = -1;
    for (int attempt = 0; attempt < NameAttempts && descriptor < 0; ++attempt) {
        temporaryPath = CandidateName(path);
        descriptor =
            open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, OwnerOnlyMode);
        if (descriptor < 0 && errno != EEXIST) {
            break;
        }
    }
    if (descriptor < 0) {
        return ReplaceResult::CannotCreate;
    }
    const bool filled = FillAndSync(descriptor, contents, mode);
    if (close(descriptor) != 0 || !filled) {
        unlink(temporaryPath.c_str());
        return ReplaceResult::CannotWrite;
    }
    if (beforeRename != nullptr && !beforeRename(path)) {
        return ReplaceResult::Stopped;
    }
    return Finish(temporaryPath, path);
}

} // namespace

ReplaceResult ReplaceFileContents(const std::string& path, std::string_view contents, NewFileAccess access,
                                  BeforeRenameCheck beforeRename) {
    mode_t mode = access == NewFileAccess::OwnerOnly ? OwnerOnlyMode : SharedMode;
    struct stat old {};
    if (lstat(path.c_str(), &old) == 0) {
        if (!S_ISREG(old.st_mode)) {
            return ReplaceResult::NotRegularFile;
        }
        mode = old.st_mode & PermissionBits;
        // A file that names the account was perhaps made readable by others before: no longer.
        if (access == NewFileAccess::OwnerOnly) {
            mode &= ~GroupAndOthers;
        }
    } else if (errno != ENOENT) {
        return ReplaceResult::CannotCreate;
    }
    RemoveLeftoverTemporaryFiles(path);
    // Made without a name: until it is complete a crash leaves nothing behind.
    const int descriptor = open(FolderOfPath(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, OwnerOnlyMode);
    if (descriptor < 0) {
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) {
            return ReplaceThroughNamedFile(path, contents, mode, beforeRename);
        }
        return ReplaceResult::CannotCreate;
    }
    if (!FillAndSync(descriptor, contents, mode)) {
        close(descriptor);
        return ReplaceResult::CannotWrite;
    }
    if (beforeRename != nullptr && !beforeRename(path)) {
        close(descriptor);
        return ReplaceResult::Stopped;
    }
    std::string temporaryPath;
    const bool named = NameTemporaryFile(descriptor, path, temporaryPath);
    close(descriptor);
    if (!named) {
        // No /proc to name it through: the named way still works.
        return ReplaceThroughNamedFile(path, contents, mode, nullptr);
    }
    return Finish(temporaryPath, path);
}

} // namespace platform
