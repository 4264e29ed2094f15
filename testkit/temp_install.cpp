#include "testkit/temp_install.h"

#include <cstdlib>
#include <system_error>

namespace testkit {

TempInstall::TempInstall() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qx-install-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    path_ = pattern;
}

TempInstall::~TempInstall() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace testkit
