/*
 * Drives a display that needs no window system and keeps its state where a test can read it.
 * Frames go in through Present and are held in public fields, message boxes are recorded, and
 * injected or posted events come out of PollEvent and WaitEvent in order. An open main window also
 * holds a marker that MainWindowExists looks up by title, so the fixture points the marker folder
 * at a temporary one.
 */
#include "platform/headless/headless_display.h"

#include "testkit/temp_install.h"

#include <gtest/gtest.h>
#include <thread>

namespace platform {
namespace {

class HeadlessDisplayTest : public ::testing::Test {
  protected:
    void SetUp() override { SetMarkerFolderForTest(folder.PathText()); }
    void TearDown() override { SetMarkerFolderForTest({}); }

    // The order matters: members are destroyed in reverse, so a display whose window is still open
    // at the end of a test goes before the folder its marker lives in.
    testkit::TempInstall folder;
    HeadlessDisplay display;
};

TEST_F(HeadlessDisplayTest, WindowHoldsTheMarkerWhileOpen) {
    EXPECT_FALSE(MainWindowExists(u"Tolvar Online"));
    ASSERT_TRUE(display.CreateMainWindow(u"Tolvar Online", {640, 480}, true));
    EXPECT_TRUE(display.HasMainWindow());
    // A second window is refused while one is open, and the refusal leaves the first window's
    // marker and size as they were.
    EXPECT_FALSE(display.CreateMainWindow(u"Tolvar Online", {640, 480}, true));
    EXPECT_TRUE(MainWindowExists(u"Tolvar Online"));
    EXPECT_EQ(display.ClientSize(), (Size{640, 480}));

    display.DestroyMainWindow();
    EXPECT_FALSE(display.HasMainWindow());
    EXPECT_FALSE(MainWindowExists(u"Tolvar Online"));
    ASSERT_TRUE(display.CreateMainWindow(u"Tolvar Online", {800, 600}, false));
    EXPECT_TRUE(MainWindowExists(u"Tolvar Online"));
}

TEST_F(HeadlessDisplayTest, StartUpCheckSeesOnlyAWindowOfThatTitle) {
    ASSERT_TRUE(display.CreateMainWindow(u"Tolvar Online", {640, 480}, true));
    // The marker keeps the title given at creation. A later change of the visible title must not
    // hide the window from another copy's start-up check.
    display.SetTitle(u"Tolvar Online - Some Name");
    EXPECT_TRUE(MainWindowExists(u"Tolvar Online"));
    EXPECT_FALSE(MainWindowExists(u"Another Title"));
}

TEST_F(HeadlessDisplayTest, PresentCopiesRowsWithoutTheStridePadding) {
    // The rows are 3 pixels wide with a stride of 4, so 0xDEAD and 0xBEEF are padding. Eight
    // values go in and six are kept.
    const uint16_t pixels[] = {1, 2, 3, 0xDEAD, 4, 5, 6, 0xBEEF};
    display.Present({pixels, 3, 2, 4, PixelLayout::Rgb565}, {});
    EXPECT_EQ(display.presentCount, 1);
    EXPECT_EQ(display.lastFrameSize, (Size{3, 2}));
    EXPECT_EQ(display.lastFrameLayout, PixelLayout::Rgb565);
    EXPECT_EQ(display.lastFrame, (std::vector<uint16_t>{1, 2, 3, 4, 5, 6}));
}

TEST_F(HeadlessDisplayTest, PresentOfAMalformedFrameKeepsNothing) {
    const uint16_t pixels[] = {1, 2, 3, 4};
    display.Present({pixels, 2, 2, 2, PixelLayout::Rgb555}, {});
    // The width of 4 exceeds the stride of 2, so the frame is malformed. The call still counts,
    // and it clears what the good frame before it had left.
    display.Present({pixels, 4, 1, 2, PixelLayout::Rgb555}, {});
    EXPECT_EQ(display.presentCount, 2);
    EXPECT_TRUE(display.lastFrame.empty());
    EXPECT_EQ(display.lastFrameSize, (Size{}));
}

TEST_F(HeadlessDisplayTest, FullScreenCanBeMadeToFail) {
    EXPECT_TRUE(display.EnterFullScreen({800, 600}));
    EXPECT_TRUE(display.IsFullScreen());
    // Leaving first makes the last check speak of the refused attempt and not of the earlier
    // success.
    display.LeaveFullScreen();
    display.failFullScreen = true;
    EXPECT_FALSE(display.EnterFullScreen({800, 600}));
    EXPECT_FALSE(display.IsFullScreen());
}

TEST_F(HeadlessDisplayTest, EventsComeOutInOrder) {
    Event key;
    key.kind = EventKind::KeyDown;
    key.virtualKey = vk::Return;
    Event text;
    text.kind = EventKind::Text;
    text.text = u'\r';
    Event up = key;
    up.kind = EventKind::KeyUp;
    display.Inject(key);
    display.Inject(text);
    display.Inject(up);

    Event event;
    ASSERT_TRUE(display.PollEvent(event));
    EXPECT_EQ(event.kind, EventKind::KeyDown);
    ASSERT_TRUE(display.PollEvent(event));
    EXPECT_EQ(event.kind, EventKind::Text);
    // With a timeout of 0 WaitEvent still hands over an event that is already queued, and returns
    // false at once when there is none.
    ASSERT_TRUE(display.WaitEvent(event, 0));
    EXPECT_EQ(event.kind, EventKind::KeyUp);
    EXPECT_FALSE(display.WaitEvent(event, 0));
}

TEST_F(HeadlessDisplayTest, WaitEventWakesForAnEventPostedFromAnotherThread) {
    Event posted;
    posted.kind = EventKind::Notice;
    posted.code = 7;
    // The post may happen before the wait begins or during it, and the event must arrive in both
    // cases. The minute allowed below is only an upper limit.
    std::thread poster([&] { display.PostEvent(posted); });
    Event event;
    const bool got = display.WaitEvent(event, 60'000);
    // Join before the assertion: a failed ASSERT returns from the test, and destroying a thread
    // that is still joinable ends the whole program.
    poster.join();
    ASSERT_TRUE(got);
    EXPECT_EQ(event.kind, EventKind::Notice);
    EXPECT_EQ(event.code, 7u);
}

TEST_F(HeadlessDisplayTest, KeyStateClipboardAndMessageBoxes) {
    display.SetKeyDown(vk::Shift, true);
    EXPECT_TRUE(display.IsKeyDown(vk::Shift));
    EXPECT_FALSE(display.IsKeyDown(vk::Control));
    display.SetKeyDown(vk::Shift, false);
    EXPECT_FALSE(display.IsKeyDown(vk::Shift));

    // An untouched clipboard gives nullopt, which is distinct from an empty text.
    EXPECT_EQ(display.ClipboardText(), std::nullopt);
    EXPECT_TRUE(display.SetClipboardText(u"pasted \u00e9"));
    EXPECT_EQ(display.ClipboardText(), u"pasted \u00e9");

    display.ShowMessageBox("Another copy of QX is already running!", "", MessageBoxIcon::Information);
    ASSERT_EQ(display.messageBoxes.size(), 1u);
    EXPECT_EQ(display.messageBoxes[0].text, "Another copy of QX is already running!");
    EXPECT_EQ(display.messageBoxes[0].icon, MessageBoxIcon::Information);
}

TEST(TheDisplay, IsHeadlessUntilOneIsInstalled) {
    // Drops whatever an earlier test installed; after a null display, TheDisplay falls back to a
    // headless one.
    InstallDisplay(nullptr);
    EXPECT_NE(dynamic_cast<HeadlessDisplay*>(&TheDisplay()), nullptr);
    auto installed = std::make_unique<HeadlessDisplay>();
    // Kept for comparing addresses, as the ownership moves into InstallDisplay.
    HeadlessDisplay* raw = installed.get();
    InstallDisplay(std::move(installed));
    EXPECT_EQ(&TheDisplay(), raw);
    InstallDisplay(nullptr);
    EXPECT_NE(&TheDisplay(), raw);
}

} // namespace
} // namespace platform
