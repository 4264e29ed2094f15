#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The persistent values the program keeps outside its own files (install paths, a few counters),
// as key path and value name, in one text file in the user's configuration folder
// ($XDG_CONFIG_HOME/qx/settings). Values are text; numbers are stored as their decimal text.
class SettingsStore {
  public:
    explicit SettingsStore(std::string filePath);

    std::optional<std::string> Read(std::string_view keyPath, std::string_view valueName) const;
    bool Write(std::string_view keyPath, std::string_view valueName, std::string_view value);
    bool Remove(std::string_view keyPath, std::string_view valueName);
    bool KeyExists(std::string_view keyPath) const;

    const std::string& FilePath() const { return filePath_; }

  private:
    std::string filePath_;
};

// The process's store; tests install one on a temporary file.
SettingsStore& TheSettingsStore();
void InstallSettingsStore(std::string filePath);
std::string DefaultSettingsFilePath();

} // namespace platform
