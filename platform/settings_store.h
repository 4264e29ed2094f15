#pragma once

#include "platform/outside_file.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The persistent values the program keeps outside its own files (install paths, a few counters),
// as key path and value name, in one text file in the user's configuration folder
// ($XDG_CONFIG_HOME/qx/settings). Values are text; numbers are stored as their decimal text.
// The file is read once, at the first use, and written back whole on every change; reads never
// touch the disk again.
class SettingsStore {
  public:
    // Far more than the few values the program keeps; the limit only stops a file without end.
    static constexpr uint64_t SizeLimit = 16 * 1024 * 1024;

    explicit SettingsStore(std::string filePath);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    std::optional<std::string> Read(std::string_view keyPath, std::string_view valueName) const;
    // False when the file cannot be written, or was refused: a refused file is never replaced.
    bool Write(std::string_view keyPath, std::string_view valueName, std::string_view value);
    bool Remove(std::string_view keyPath, std::string_view valueName);
    bool KeyExists(std::string_view keyPath) const;

    const std::string& FilePath() const { return filePath_; }
    // Why the file was not read (not a regular file, too large, unreadable); None when it was read
    // or is missing. The store then holds no values.
    FileRefusal Refusal() const;

  private:
    struct Lines;
    Lines& Loaded() const;

    std::string filePath_;
    mutable std::mutex mutex_;
    mutable std::unique_ptr<Lines> lines_;
};

// The process's store; tests install one on a temporary file.
SettingsStore& TheSettingsStore();
void InstallSettingsStore(std::string filePath);
std::string DefaultSettingsFilePath();

} // namespace platform
