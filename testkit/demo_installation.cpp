#include "testkit/demo_installation.h"

#include "testkit/demo_art_and_text.h"
#include "testkit/demo_data_files.h"

#include <filesystem>
#include <system_error>

namespace testkit {

bool WriteDemoInstallation(const std::string& installFolder) {
    std::error_code error;
    std::filesystem::create_directories(installFolder, error);
    if (error) {
        return false;
    }
    WriteDemoDataFiles(installFolder);
    // After the data files: the interface art replaces their single placeholder piece.
    WriteDemoArtAndText(installFolder);
    return true;
}

} // namespace testkit
