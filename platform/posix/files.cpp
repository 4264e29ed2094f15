#include "platform/files.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <mutex>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

bool Exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) {
        return name;
    }
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The entry of the folder whose name equals the component without regard to case, or the
// component itself when none does.
std::string MatchComponent(const std::string& folder, const std::string& component) {
    if (Exists(JoinPath(folder, component))) {
        return component;
    }
    DIR* directory = opendir(folder.empty() ? "." : folder.c_str());
    if (directory == nullptr) {
        return component;
    }
    std::string match = component;
    while (const dirent* entry = readdir(directory)) {
        if (strcasecmp(entry->d_name, component.c_str()) == 0) {
            match = entry->d_name;
            break;
        }
    }
    closedir(directory);
    return match;
}

std::mutex& CacheFolderMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string& CacheFolderOverride() {
    static std::string folder;
    return folder;
}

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

std::string ResolvePath(std::string_view folder, std::string_view name) {
    const std::string relative = NormalizeSeparators(name);
    std::string path = relative.starts_with('/') ? std::string("/") : NormalizeSeparators(folder);
    size_t start = 0;
    while (start < relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string::npos) {
            end = relative.size();
        }
        if (end > start) {
            const std::string matched = MatchComponent(path, relative.substr(start, end - start));
            path = JoinPath(path, matched);
        }
        start = end + 1;
    }
    return path;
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

} // namespace platform
