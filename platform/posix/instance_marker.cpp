/*
 * Marks a name as in use across processes by holding an exclusive flock on a lock file. Acquire
 * turns the name into a path, opens the file and keeps the descriptor, and the lock lasts until
 * Release closes it. IsTaken probes the same path with a descriptor of its own. The folder is
 * settled anew on each call, so both sides must see the same override and environment to meet at
 * one file.
 */
#include "platform/instance_marker.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Keeps the file name well inside the system's limit whatever the name is made of.
constexpr size_t LongestMarkerName = 200;

std::mutex& FolderMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string& FolderOverride() {
    static std::string folder;
    return folder;
}

// Replacing the slash keeps the name a single path component: "my app/1" becomes "my_app_1". Names
// that differ only in replaced characters share one marker.
std::string SafeMarkerName(std::string_view name) {
    std::string safe;
    for (const char c : name.substr(0, LongestMarkerName)) {
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                             c == '.' || c == '_' || c == '-';
        safe.push_back(allowed ? c : '_');
    }
    return safe;
}

// Our own folder under /tmp: refused when someone else could have prepared it.
std::string PrivateTempFolder() {
    const std::string folder = "/tmp/qx-" + std::to_string(getuid());
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return {};
    }
    struct stat info {};
    // lstat does not follow a link, so a link to a folder is refused here as well.
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid() ||
        (info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        return {};
    }
    return folder;
}

std::string MarkerPath(std::string_view name) {
    const std::string folder = MarkerFolder();
    if (folder.empty()) {
        return {};
    }
    return folder + "/qx-" + SafeMarkerName(name) + ".lock";
}

int LockWithoutWaiting(int descriptor) {
    int result = 0;
    do {
        result = flock(descriptor, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    return result;
}

} // namespace

// The source gives up its descriptor, so the lock passes on without being dropped in between.
InstanceMarker::InstanceMarker(InstanceMarker&& other) noexcept : descriptor_(other.descriptor_) {
    other.descriptor_ = -1;
}

InstanceMarker& InstanceMarker::operator=(InstanceMarker&& other) noexcept {
    if (this != &other) {
        Release();
        descriptor_ = other.descriptor_;
        other.descriptor_ = -1;
    }
    return *this;
}

InstanceMarker::~InstanceMarker() {
    Release();
}

InstanceMarker::Result InstanceMarker::Acquire(std::string_view name) {
    // An earlier marker is given up first, so after a failed call this object holds nothing.
    Release();
    const std::string path = MarkerPath(name);
    if (path.empty()) {
        return Result::Failed;
    }
    const int descriptor = open(path.c_str(), O_CREAT | O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0) {
        return Result::Failed;
    }
    if (LockWithoutWaiting(descriptor) != 0) {
        // Read before close, which may change errno.
        const bool held = errno == EWOULDBLOCK;
        close(descriptor);
        return held ? Result::AlreadyHeld : Result::Failed;
    }
    descriptor_ = descriptor;
    return Result::Created;
}

void InstanceMarker::Release() {
    if (descriptor_ >= 0) {
        // The file stays: removing it would let a second holder lock a fresh file while a
        // third process still waits on the old one.
        close(descriptor_);
        descriptor_ = -1;
    }
}

bool InstanceMarker::IsTaken(std::string_view name) {
    const std::string path = MarkerPath(name);
    if (path.empty()) {
        return false;
    }
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (descriptor < 0) {
        return false;
    }
    // A lock on a descriptor of its own conflicts with any holder, this process included.
    const bool taken = LockWithoutWaiting(descriptor) != 0 && errno == EWOULDBLOCK;
    if (!taken) {
        // A flock belongs to the open file, so a copy of the descriptor inherited by a forked
        // child would keep it after close; unlocking drops it for all copies.
        flock(descriptor, LOCK_UN);
    }
    close(descriptor);
    return taken;
}

// The override wins, then an absolute XDG_RUNTIME_DIR, then the folder under /tmp; an empty result
// means no usable folder.
std::string MarkerFolder() {
    {
        std::lock_guard lock(FolderMutex());
        if (!FolderOverride().empty()) {
            return FolderOverride();
        }
    }
    const char* runtimeFolder = getenv("XDG_RUNTIME_DIR");
    if (runtimeFolder != nullptr && runtimeFolder[0] == '/') {
        return runtimeFolder;
    }
    return PrivateTempFolder();
}

void SetMarkerFolderForTest(std::string folder) {
    std::lock_guard lock(FolderMutex());
    FolderOverride() = std::move(folder);
}

} // namespace platform
