#include "testkit/demo_desktop.h"

#include "testkit/desktop_file_writer.h"
#include "testkit/file_bytes.h"

namespace testkit {

namespace {

constexpr uint8_t ChatTag = 10;
// The chat window's own divider distances from its right and bottom edges.
constexpr int32_t UserListDivider = 200, InputDivider = 120;

} // namespace

void WriteDemoNewPlayerDesktop(const std::filesystem::path& installFolder) {
    // A new player's desktop is read whatever the player's serial.
    DesktopFileWriter desktop(0);
    desktop.Values(
        ChatTag, {DemoChatX, DemoChatY, DemoChatWidth, DemoChatHeight, UserListDivider, InputDivider, 0, 0});
    WriteBytes(installFolder / "desktop.nwb", desktop.Bytes());
}

} // namespace testkit
