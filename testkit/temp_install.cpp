#include "testkit/temp_install.h"

#include "platform/files.h"
#include "platform/instance_marker.h"
#include "platform/process.h"

#include <cstdlib>
#include <system_error>

namespace testkit {

namespace {

constexpr const char* ScratchVariable = "QX_TEST_SCRATCH";

std::filesystem::path MakeUniqueFolder(const std::filesystem::path& parent, const std::string& prefix) {
    std::string pattern = (parent / (prefix + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    return pattern;
}

// Removed at the end of the process that made it, never by a process that inherited it (a forked
// death test ends with its own copy of this object).
class ScratchFolder {
  public:
    ScratchFolder() {
        std::error_code error;
        if (const char* inherited = std::getenv(ScratchVariable);
            inherited != nullptr && std::filesystem::is_directory(inherited, error)) {
            path_ = inherited;
            return;
        }
        path_ = MakeUniqueFolder(std::filesystem::temp_directory_path(), "qx-tests");
        owner_ = platform::ThisProcessId();
        setenv(ScratchVariable, path_.c_str(), 1);
    }

    ~ScratchFolder() {
        if (owner_ == platform::ThisProcessId()) {
            std::error_code ignored;
            std::filesystem::remove_all(path_, ignored);
        }
    }

    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
    int owner_ = -1;
};

const std::filesystem::path& ScratchPath() {
    static ScratchFolder folder;
    return folder.Path();
}

} // namespace

TempInstall::TempInstall() : path_(MakeUniqueFolder(ScratchPath(), "qx-install")) {}

// A process of its own: a death test's child never finds its parent's markers taken.
void KeepTestFilesInScratchFolder() {
    const std::string process = std::to_string(platform::ThisProcessId());
    const std::filesystem::path markers = ScratchPath() / ("markers-" + process);
    const std::filesystem::path cache = ScratchPath() / ("cache-" + process);
    const std::filesystem::path data = ScratchPath() / ("data-" + process);
    for (const auto& folder : {markers, cache, data}) {
        std::filesystem::create_directories(folder);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    }
    platform::SetMarkerFolderForTest(markers.string());
    platform::SetPrivateCacheFolderForTest(cache.string());
    platform::SetPrivateDataFolderForTest(data.string());
}

TempInstall::~TempInstall() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace testkit
