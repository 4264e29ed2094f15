/*
 * Builds the demo's install folder by calling one writer after another, then settles the settings
 * in "qx.cfg". Two functions share that file: each reads it whole, changes its own part in memory
 * and writes everything back through one helper, so neither loses the other's lines. Both can run
 * again on an existing folder without piling up duplicates.
 */
#include "testkit/demo_installation.h"

#include "testkit/demo_art_and_text.h"
#include "testkit/demo_desktop.h"
#include "testkit/demo_digital_music.h"
#include "testkit/demo_macros.h"
#include "testkit/demo_map_art.h"
#include "testkit/demo_messenger.h"
#include "testkit/demo_music.h"
#include "testkit/demo_server.h"
#include "testkit/file_bytes.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace testkit {

namespace {

constexpr const char* PropertyMarkerKey = "ItemPropsIcon=";

// "qx.cfg" names the account, so only its user may read it; the mode is set before any text is in it.
bool WriteUserOnlyText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::error_code error;
    std::filesystem::permissions(
        path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, error);
    out << text;
    // Closing flushes what is still buffered, so a failed write shows in the stream's state before
    // it is tested below.
    out.close();
    return !error && static_cast<bool>(out);
}

} // namespace

bool WriteDemoInstallation(const std::string& installFolder) {
    std::error_code error;
    std::filesystem::create_directories(installFolder, error);
    if (error) {
        return false;
    }
    WriteDemoDataFilesAndArt(installFolder);
    WriteDemoWorldPicture(installFolder);
    WriteDemoNewPlayerDesktop(installFolder);
    if (!WriteDemoMusic(installFolder) || !WriteDemoDigitalMusic(installFolder)) {
        return false;
    }
    // The program logs in to the demo server that scripts/run starts beside it.
    WriteText(std::filesystem::path(installFolder) / "login.cfg",
              "LoginServer=127.0.0.1," + std::to_string(DemoServer::DefaultLoginPort) + "\r\n");
    return WriteDemoMacros(installFolder) && WriteDemoPropertyMarkerOff(installFolder) &&
           WriteDemoMessengerSettings(installFolder);
}

bool WriteDemoPropertyMarkerOff(const std::string& installFolder) {
    const std::filesystem::path path = std::filesystem::path(installFolder) / "qx.cfg";
    // The block closes the reader before the same path is truncated for writing. A file that does
    // not exist yet leaves the text empty, and the marker line then becomes the whole file.
    std::string text;
    {
        std::ifstream existing(path, std::ios::binary);
        std::ostringstream read;
        read << existing.rdbuf();
        text = read.str();
    }
    // A player's own choice, kept by an earlier run, stays.
    if (text.starts_with(PropertyMarkerKey) ||
        text.find("\n" + std::string(PropertyMarkerKey)) != std::string::npos) {
        return true;
    }
    // First in the file, before any section.
    return WriteUserOnlyText(path, PropertyMarkerKey + std::string("off\r\n") + text);
}

bool WriteDemoMessengerSettings(const std::string& installFolder) {
    const std::filesystem::path path = std::filesystem::path(installFolder) / "qx.cfg";
    std::string kept;
    {
        std::ifstream existing(path, std::ios::binary);
        std::string line;
        bool inSection = false;
        while (std::getline(existing, line)) {
            // Drops trailing carriage returns so that headers compare equal. For an empty line the
            // search gives npos, and npos + 1 wraps to 0, which yields an empty text.
            const std::string text = line.substr(0, line.find_last_not_of('\r') + 1);
            if (!text.empty() && text.front() == '[') {
                // Each header decides anew, so skipping ends at the next section and repeated
                // messenger sections all go.
                inSection = text == "[Messenger]";
            }
            if (!inSection) {
                // Every kept line gets its ending back, even an unterminated last one, so the new
                // header starts on its own line.
                kept += text + "\r\n";
            }
        }
    }
    std::ostringstream section;
    section << "[Messenger]\r\nHost=127.0.0.1\r\nPort=" << DefaultMessengerPort
            << "\r\nMailDomain=" << DemoMailDomain << "\r\nAccountId=" << DemoMessengerAccountId << "\r\n";
    return WriteUserOnlyText(path, kept + section.str());
}

} // namespace testkit
