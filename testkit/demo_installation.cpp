#include "testkit/demo_installation.h"

#include "testkit/demo_art_and_text.h"
#include "testkit/demo_data_files.h"
#include "testkit/demo_map_art.h"
#include "testkit/demo_music.h"
#include "testkit/demo_server.h"
#include "testkit/file_bytes.h"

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
    WriteDemoWorldPicture(installFolder);
    if (!WriteDemoMusic(installFolder)) {
        return false;
    }
    // The program logs in to the demo server that scripts/run starts beside it.
    WriteText(std::filesystem::path(installFolder) / "login.cfg",
              "LoginServer=127.0.0.1," + std::to_string(DemoServer::DefaultLoginPort) + "\r\n");
    return true;
}

} // namespace testkit
