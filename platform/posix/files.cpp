/*
 * Finds files whose names may differ in case or use backslashes, and makes the folders and files
 * the program keeps for itself. ResolvePath walks a name one component at a time through
 * MatchComponent, which tries the exact name before searching a folder listing cached in memory.
 * The listings are shared by all callers under the cache's own mutex. PrivateCacheFolder and
 * PrivateDataFolder choose a base from the environment and hand back a folder only if
 * MakePrivateFolder accepts it; an empty string means there is none.
 */
#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

bool Exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

// An empty folder stands for the current one, so the name stays relative; the check for a final
// slash keeps "/" and "usr" from becoming "//usr".
std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) {
        return name;
    }
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// A folder's entries as last listed. Most lookups that reach the listing are for files the
// installation does not have, so the install folder is listed once and matched from memory while its
// time of change stays the same.
struct FolderListing {
    timespec changed{};
    // Listed clearly after its last change: a change within the file system's clock step of the
    // listing could leave the time as it was, so such a listing is not trusted again.
    bool settled = false;
    std::vector<std::string> names;
};

struct ListingCache {
    std::mutex mutex;
    std::map<std::string, FolderListing> folders;
    uint64_t listingsMade = 0;
};

ListingCache& Listings() {
    static ListingCache cache;
    return cache;
}

// A folder changed at 10.00 s and listed at 10.05 s is only 50 ms old, so its listing is used once
// and made again at the next lookup.
constexpr int64_t SettledAfterNanoseconds = 100'000'000;

int64_t Nanoseconds(const timespec& time) {
    return static_cast<int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

bool SameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Called with the cache locked.
const FolderListing* ListFolder(const std::string& folder, const timespec& changed) {
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr) {
        return nullptr;
    }
    ListingCache& cache = Listings();
    ++cache.listingsMade;
    FolderListing listing;
    // This time was read before the folder was opened. A change made during the listing therefore
    // leaves a newer time on the folder, and the next lookup lists it again.
    listing.changed = changed;
    while (const dirent* entry = readdir(directory)) {
        listing.names.emplace_back(entry->d_name);
    }
    closedir(directory);
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    listing.settled = Nanoseconds(now) - Nanoseconds(changed) >= SettledAfterNanoseconds;
    // The pointer leads into the shared map, so it may be used only while the caller still holds
    // the lock.
    return &(cache.folders[folder] = std::move(listing));
}

// The entry of the folder whose name equals the component without regard to case, or the
// component itself when none does.
std::string MatchComponent(const std::string& folder, const std::string& component) {
    // An exact match wins over one that differs in case and needs neither the lock nor a listing.
    // It also lets "." and ".." through unchanged.
    if (Exists(JoinPath(folder, component))) {
        return component;
    }
    const std::string listed = folder.empty() ? "." : folder;
    struct stat info {};
    if (stat(listed.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return component;
    }
    std::lock_guard lock(Listings().mutex);
    const FolderListing* listing = nullptr;
    if (const auto known = Listings().folders.find(listed); known != Listings().folders.end()) {
        // Both conditions must hold: an equal time proves nothing for a listing made too soon
        // after the change.
        if (known->second.settled && SameTime(known->second.changed, info.st_mtim)) {
            listing = &known->second;
        }
    }
    if (listing == nullptr) {
        listing = ListFolder(listed, info.st_mtim);
    }
    if (listing == nullptr) {
        return component;
    }
    for (const std::string& name : listing->names) {
        // When several names differ only in case, the first in the order readdir gave them is
        // taken.
        if (strcasecmp(name.c_str(), component.c_str()) == 0) {
            return name;
        }
    }
    return component;
}

// One mutex guards both overrides, the cache folder's and the data folder's.
std::mutex& CacheFolderMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string& CacheFolderOverride() {
    static std::string folder;
    return folder;
}

std::string& DataFolderOverride() {
    static std::string folder;
    return folder;
}

// A folder that already exists is accepted only if it is a real folder, not a link, belongs to
// this user, and cannot be written by group or others: mode 0755 passes, 0775 does not.
bool MakePrivateFolder(const std::string& folder) {
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    struct stat info {};
    return lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
           (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

std::string NormalizeSeparators(std::string_view name) {
    std::string normalized(name);
    for (char& c : normalized) {
        if (c == '\\') {
            c = '/';
        }
    }
    return normalized;
}

// With folder "/game" holding "Data/map.txt", the name "DATA\\MAP.TXT" becomes
// "/game/Data/map.txt". A name starting with a slash ignores the folder. Components that match
// nothing are kept as written, so the result may name a file that does not exist yet.
std::string ResolvePath(std::string_view folder, std::string_view name) {
    const std::string relative = NormalizeSeparators(name);
    std::string path = relative.starts_with('/') ? std::string("/") : NormalizeSeparators(folder);
    size_t start = 0;
    while (start < relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string::npos) {
            end = relative.size();
        }
        // Doubled, leading and trailing slashes give empty components, which are skipped.
        if (end > start) {
            const std::string matched = MatchComponent(path, relative.substr(start, end - start));
            path = JoinPath(path, matched);
        }
        start = end + 1;
    }
    return path;
}

uint64_t FolderListingsMade() {
    std::lock_guard lock(Listings().mutex);
    return Listings().listingsMade;
}

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<uint64_t> FileSize(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return static_cast<uint64_t>(info.st_size);
}

// Each component is made and opened relative to the descriptor of the one before, so swapping a
// parent folder on the way cannot redirect the rest. An absolute path or a ".." component is
// refused, as it could lead out of the base. Folders made before a failure stay.
bool MakeFoldersInside(const std::string& base, std::string_view relative) {
    if (relative.empty() || relative.front() == '/') {
        return false;
    }
    int folder = open(base.empty() ? "." : base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        return false;
    }
    bool made = true;
    size_t at = 0;
    while (made && at < relative.size()) {
        const size_t slash = std::min(relative.find('/', at), relative.size());
        const std::string component(relative.substr(at, slash - at));
        at = slash + 1;
        if (component.empty() || component == ".") {
            continue;
        }
        if (component == ".." || (mkdirat(folder, component.c_str(), 0700) != 0 && errno != EEXIST)) {
            made = false;
            break;
        }
        // A link planted in the folder's place is not followed.
        const int inner = openat(folder, component.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        close(folder);
        // When the open fails this holds -1 and the parent is already closed, so the close after
        // the loop is not run on it again.
        folder = inner;
        made = folder >= 0;
    }
    if (folder >= 0) {
        close(folder);
    }
    return made;
}

bool MakeNamedPipe(const std::string& path) {
    return mkfifo(path.c_str(), 0600) == 0;
}

bool RemoveFile(const std::string& path) {
    return unlink(path.c_str()) == 0;
}

std::string PrivateCacheFolder() {
    {
        std::lock_guard lock(CacheFolderMutex());
        if (!CacheFolderOverride().empty()) {
            return CacheFolderOverride();
        }
    }
    std::string base;
    // A relative value is passed over as if unset, because the folder would then depend on the
    // current directory.
    if (const char* cacheHome = getenv("XDG_CACHE_HOME"); cacheHome != nullptr && cacheHome[0] == '/') {
        base = cacheHome;
    } else if (const char* home = getenv("HOME"); home != nullptr && home[0] == '/') {
        base = std::string(home) + "/.cache";
        if (mkdir(base.c_str(), 0700) != 0 && errno != EEXIST) {
            return {};
        }
    } else {
        return {};
    }
    const std::string folder = base + "/qx";
    return MakePrivateFolder(folder) ? folder : std::string();
}

void SetPrivateCacheFolderForTest(std::string folder) {
    std::lock_guard lock(CacheFolderMutex());
    CacheFolderOverride() = std::move(folder);
}

std::string PrivateDataFolder() {
    {
        std::lock_guard lock(CacheFolderMutex());
        if (!DataFolderOverride().empty()) {
            return DataFolderOverride();
        }
    }
    std::string base;
    if (const char* dataHome = getenv("XDG_DATA_HOME"); dataHome != nullptr && dataHome[0] == '/') {
        base = dataHome;
    } else if (const char* home = getenv("HOME"); home != nullptr && home[0] == '/') {
        for (const char* part : {"/.local", "/share"}) {
            // mkdir makes one level at a time, so base grows with each turn: for home "/home/u"
            // first "/home/u/.local", then "/home/u/.local/share".
            base += part;
            const std::string folder = std::string(home) + base;
            if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
                return {};
            }
        }
        base = std::string(home) + base;
    } else {
        return {};
    }
    const std::string folder = base + "/qx";
    return MakePrivateFolder(folder) ? folder : std::string();
}

void SetPrivateDataFolderForTest(std::string folder) {
    std::lock_guard lock(CacheFolderMutex());
    DataFolderOverride() = std::move(folder);
}

} // namespace platform
