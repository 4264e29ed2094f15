#include "testkit/demo_desktop.h"
#include "testkit/file_bytes.h"
#include "testkit/temp_install.h"
#include "ui/desktop_layout_file.h"

#include <gtest/gtest.h>

namespace {

// The demo's game area is 640 x 480 with the 27-pixel menu bar along its top; the chat window's own
// default size is all of it.
TEST(DemoDesktop, TheChatWindowOfANewPlayerOpensInsideTheGameAreaBelowTheMenuBar) {
    testkit::TempInstall folder;
    testkit::WriteDemoNewPlayerDesktop(folder.Path());
    const std::vector<uint8_t> bytes = testkit::ReadBytes(folder.Path() / "desktop.nwb");
    const auto file = ParseDesktopFile(bytes);
    ASSERT_TRUE(file.has_value());
    EXPECT_FALSE(file->truncated);
    ASSERT_EQ(file->records.size(), 1u);
    const DesktopRecord& chat = file->records[0];
    EXPECT_EQ(chat.tag, DesktopRecordTag::Chat);
    EXPECT_FALSE(chat.open) << "the geometry only: the chat opens when the player asks";
    EXPECT_GE(chat.y, 27);
    EXPECT_GE(chat.x, 0);
    EXPECT_LE(chat.x + chat.width, 640);
    EXPECT_LE(chat.y + chat.height, 480);
    EXPECT_LE(chat.width * chat.height, 640 * 480 / 2) << "the world stays in sight beside it";
}

} // namespace
