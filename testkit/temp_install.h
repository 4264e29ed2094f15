#pragma once

#include <filesystem>
#include <string>

namespace testkit {

// A fresh folder under the test process's scratch folder, removed with everything in it when the
// object goes. Fixture writers put an installation's files into it.
//
// The scratch folder itself (under the system's temporary folder) is made by the first test process
// that needs it and removed when that process ends; processes it starts (death tests, the program)
// inherit it, so whatever they leave behind on an abrupt exit goes with it.
class TempInstall {
  public:
    TempInstall();
    ~TempInstall();
    TempInstall(const TempInstall&) = delete;
    TempInstall& operator=(const TempInstall&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string PathText() const { return path_.string(); }
    std::filesystem::path File(const std::string& name) const { return path_ / name; }
    std::string FileText(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

// Points the folders the program would otherwise make files in on its own (instance markers, the
// cache) into the scratch folder, so that a test leaves nothing behind; the test main does it
// before any test runs.
void KeepTestFilesInScratchFolder();

} // namespace testkit
