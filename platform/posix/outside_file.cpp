/*
 * Opens files under rules about access, links, size and permissions, and reads them without
 * trusting that they stay unchanged. Open checks the descriptor it got, not the path, and returns
 * an object that holds either an open descriptor or the reason for the refusal. The read methods
 * use pread with offsets of their own, so they neither depend on the file position nor move it.
 * ReleaseToStream hands the descriptor to stdio, after which the object counts as closed.
 */
#include "platform/outside_file.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Sorts errno from open into the few reasons callers tell apart; ENOTDIR counts as missing because
// a parent in the path is not a folder. Other errors, such as EACCES, become Unreadable.
FileRefusal RefusalOfOpenError(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return FileRefusal::Missing;
    // A link where links are refused, a folder opened for writing, a pipe or socket without a peer.
    case ELOOP:
    case EISDIR:
    case ENXIO:
    case ENODEV:
        return FileRefusal::NotRegularFile;
    default:
        return FileRefusal::Unreadable;
    }
}

// What stdio gives a file it creates; the process's umask applies.
constexpr mode_t NewFileMode = 0666;
constexpr mode_t NewUserOnlyFileMode = 0600;
constexpr mode_t GroupAndOthers = 0077;

bool OpensForWriting(const FileRules& rules) {
    return rules.access != FileAccess::Read;
}

// Only CreateEmpty and Append create a file, so ReadWrite on an absent path ends as Missing. The
// writing modes ask for read access too, which lets the read methods work on the same descriptor.
int OpenFlags(const FileRules& rules) {
    // Non-blocking, so that opening a pipe without a writer returns at once; cleared again below.
    int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    switch (rules.access) {
    case FileAccess::Read:
        flags |= O_RDONLY;
        break;
    case FileAccess::ReadWrite:
        flags |= O_RDWR;
        break;
    case FileAccess::CreateEmpty:
        flags |= O_RDWR | O_CREAT | O_TRUNC;
        break;
    case FileAccess::Append:
        flags |= O_RDWR | O_CREAT | O_APPEND;
        break;
    }
    if (!rules.followLinks) {
        // This concerns the last path component only; links among the parent folders are still
        // followed.
        flags |= O_NOFOLLOW;
    }
    return flags;
}

} // namespace

// Each text continues a sentence that begins with the file's name.
const char* DescribeRefusal(FileRefusal refusal) {
    switch (refusal) {
    case FileRefusal::None:
        return "was read";
    case FileRefusal::Missing:
        return "is missing";
    case FileRefusal::NotRegularFile:
        return "is not a regular file";
    case FileRefusal::TooLarge:
        return "is larger than such a file can be";
    case FileRefusal::Unreadable:
        return "cannot be read";
    }
    return "cannot be read";
}

OutsideFile::OutsideFile(OutsideFile&& other) noexcept
    : descriptor_(other.descriptor_), refusal_(other.refusal_), error_(other.error_), size_(other.size_),
      sizeLimit_(other.sizeLimit_) {
    // With the descriptor gone, the source's Close does nothing, so the file is not closed twice.
    other.descriptor_ = -1;
}

OutsideFile& OutsideFile::operator=(OutsideFile&& other) noexcept {
    if (this != &other) {
        Close();
        descriptor_ = other.descriptor_;
        refusal_ = other.refusal_;
        error_ = other.error_;
        size_ = other.size_;
        sizeLimit_ = other.sizeLimit_;
        other.descriptor_ = -1;
    }
    return *this;
}

OutsideFile OutsideFile::Open(const std::string& path, const FileRules& rules) {
    OutsideFile file;
    file.sizeLimit_ = rules.sizeLimit;
    int descriptor = -1;
    do {
        descriptor = open(path.c_str(), OpenFlags(rules), rules.userOnly ? NewUserOnlyFileMode : NewFileMode);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) {
        // Kept at once, before another call can overwrite errno.
        file.error_ = errno;
        file.refusal_ = RefusalOfOpenError(file.error_);
        return file;
    }
    struct stat info {};
    // Asking the descriptor rather than the path means the checks below apply to the very file
    // that was opened, even if the path is replaced meanwhile.
    if (fstat(descriptor, &info) != 0) {
        file.error_ = errno;
        file.refusal_ = FileRefusal::Unreadable;
        close(descriptor);
        return file;
    }
    if (!S_ISREG(info.st_mode)) {
        file.refusal_ = FileRefusal::NotRegularFile;
        close(descriptor);
        return file;
    }
    // A file of exactly the limit is accepted. With CreateEmpty the file was already cut to
    // nothing by open, so its size is 0 here.
    if (info.st_size < 0 || static_cast<uint64_t>(info.st_size) > rules.sizeLimit) {
        file.refusal_ = FileRefusal::TooLarge;
        close(descriptor);
        return file;
    }
    // The mode given to open counts only for a new file, so an existing one is narrowed here. For
    // a regular file with mode 0644, clearing 0077 leaves 0600; the mask 07777 drops the file type
    // bits that st_mode also carries.
    if (rules.userOnly && OpensForWriting(rules) && (info.st_mode & GroupAndOthers) != 0 &&
        fchmod(descriptor, info.st_mode & ~GroupAndOthers & 07777) != 0) {
        file.error_ = errno;
        file.refusal_ = FileRefusal::Unreadable;
        close(descriptor);
        return file;
    }
    // The file is known to be regular by now, so the flag that kept open from waiting is no longer
    // needed.
    const int statusFlags = fcntl(descriptor, F_GETFL);
    if (statusFlags < 0 || fcntl(descriptor, F_SETFL, statusFlags & ~O_NONBLOCK) != 0) {
        file.error_ = errno;
        file.refusal_ = FileRefusal::Unreadable;
        close(descriptor);
        return file;
    }
    file.descriptor_ = descriptor;
    file.refusal_ = FileRefusal::None;
    file.size_ = static_cast<uint64_t>(info.st_size);
    return file;
}

// Reads from offset 0 to the end and replaces the contents only on success; on a refusal the
// caller's buffer stays as it was.
template <class Bytes> FileRefusal OutsideFile::ReadAllInto(Bytes& contents) {
    if (descriptor_ < 0) {
        return refusal_;
    }
    // One byte more than the size, so that a file that grew since it was opened is noticed.
    Bytes bytes(static_cast<size_t>(size_) + 1, 0);
    size_t got = 0;
    for (;;) {
        // A full buffer means the file may hold more. With a size of 10 and a limit of 100 the
        // buffer grows 11, 22, 44, 88, 101; filling all 101 bytes proves the file is over the
        // limit. The one byte above the limit is what makes that visible.
        if (got == bytes.size()) {
            if (bytes.size() > sizeLimit_) {
                return FileRefusal::TooLarge;
            }
            bytes.resize(static_cast<size_t>(std::min<uint64_t>(bytes.size() * 2, sizeLimit_ + 1)));
        }
        const ssize_t read =
            pread(descriptor_, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
        if (read < 0) {
            if (errno == EINTR) {
                continue;
            }
            error_ = errno;
            return FileRefusal::Unreadable;
        }
        if (read == 0) {
            break;
        }
        got += static_cast<size_t>(read);
    }
    // Catches a file that ended exactly one byte past the limit before the buffer check could run
    // again.
    if (got > sizeLimit_) {
        return FileRefusal::TooLarge;
    }
    bytes.resize(got);
    contents = std::move(bytes);
    return FileRefusal::None;
}

FileRefusal OutsideFile::ReadAll(std::string& contents) {
    return ReadAllInto(contents);
}

FileRefusal OutsideFile::ReadAll(std::vector<uint8_t>& contents) {
    return ReadAllInto(contents);
}

// Fills the whole span or returns false, in which case the span may be partly overwritten. The
// range is measured against the size seen at open, so bytes appended later are out of reach.
bool OutsideFile::ReadRange(uint64_t offset, std::span<char> into) {
    // The offset is compared first so that the subtraction cannot wrap. With a size of 100 and
    // offset 90, 10 bytes pass and 11 are refused.
    if (descriptor_ < 0 || offset > size_ || into.size() > size_ - offset) {
        return false;
    }
    size_t got = 0;
    while (got < into.size()) {
        const ssize_t read =
            pread(descriptor_, into.data() + got, into.size() - got, static_cast<off_t>(offset + got));
        if (read < 0 && errno == EINTR) {
            continue;
        }
        // Zero means the file became shorter since it was opened; error_ is then left alone, as no
        // call failed.
        if (read <= 0) {
            if (read < 0) {
                error_ = errno;
            }
            return false;
        }
        got += static_cast<size_t>(read);
    }
    return true;
}

// On success the caller owns the stream and must fclose it, which also closes the descriptor. If
// fdopen fails, this object still owns the descriptor. The mode has to suit the access the file
// was opened with.
std::FILE* OutsideFile::ReleaseToStream(const char* mode) {
    if (descriptor_ < 0) {
        return nullptr;
    }
    std::FILE* stream = fdopen(descriptor_, mode);
    if (stream != nullptr) {
        descriptor_ = -1;
    }
    return stream;
}

void OutsideFile::Close() {
    if (descriptor_ >= 0) {
        close(descriptor_);
        descriptor_ = -1;
    }
}

FileRefusal ReadOutsideFile(const std::string& path, const FileRules& rules, std::string& contents) {
    OutsideFile file = OutsideFile::Open(path, rules);
    return file.IsOpen() ? file.ReadAll(contents) : file.Refusal();
}

FileRefusal ReadOutsideFile(const std::string& path, const FileRules& rules, std::vector<uint8_t>& contents) {
    OutsideFile file = OutsideFile::Open(path, rules);
    return file.IsOpen() ? file.ReadAll(contents) : file.Refusal();
}

// lstat looks at the entry itself, so a link whose target is gone still counts as existing.
bool PathEntryExists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

} // namespace platform
