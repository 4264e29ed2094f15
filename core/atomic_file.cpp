#include "core/atomic_file.h"

#include "platform/file_sync.h"
#include "core/report.h"

#include <cstdio>

namespace {

BeforeRenameHook& RenameHook() {
    static BeforeRenameHook hook = nullptr;
    return hook;
}

bool WriteTemporary(const std::string& temporaryPath, std::string_view contents) {
    std::FILE* file = std::fopen(temporaryPath.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
    const bool synced = written && platform::FlushFileToDisk(file);
    const bool closed = std::fclose(file) == 0;
    return written && synced && closed;
}

} // namespace

std::string TemporaryPathFor(const std::string& path) {
    return path + ".tmp";
}

bool WriteFileAtomically(const std::string& path, std::string_view contents, bool reportFailure) {
    const std::string temporaryPath = TemporaryPathFor(path);
    if (!WriteTemporary(temporaryPath, contents)) {
        std::remove(temporaryPath.c_str());
        if (reportFailure) {
            ReportError("Could not write '%s'.\n", path.c_str());
        }
        return false;
    }
    if (RenameHook() != nullptr && !RenameHook()(temporaryPath)) {
        return false;
    }
    if (std::rename(temporaryPath.c_str(), path.c_str()) != 0) {
        std::remove(temporaryPath.c_str());
        if (reportFailure) {
            ReportError("Could not replace '%s'.\n", path.c_str());
        }
        return false;
    }
    return true;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return std::nullopt;
    }
    std::string contents;
    char block[4096];
    size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) {
        contents.append(block, got);
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        return std::nullopt;
    }
    return contents;
}

void SetBeforeRenameHookForTest(BeforeRenameHook hook) {
    RenameHook() = hook;
}
