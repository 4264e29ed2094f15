/*
 * Drives the SDL display without a real screen, using SDL's offscreen video and dummy audio
 * drivers. The fixture makes a display for each test, and the tests create the main window
 * themselves where they need one. Input goes in through SDL's own queue or PostEvent and is read
 * back with PollEvent or WaitEvent; frames go in through Present and are read back as 32-bit
 * pixels.
 */
#include "platform/sdl/sdl_display.h"

#include "testkit/temp_install.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace platform {
namespace {

// Alpha is in the top byte, then red, green and blue.
constexpr uint32_t OpaqueRed = 0xFFFF0000, OpaqueGreen = 0xFF00FF00, OpaqueBlue = 0xFF0000FF;

// Widening five or six bits to eight may or may not repeat the top bits; both are the same colour.
bool SameColour(uint32_t shown, uint32_t expected) {
    // Compares the four bytes one by one, alpha included, so that a difference in one channel
    // cannot carry into the next.
    for (int shift = 0; shift < 32; shift += 8) {
        const int difference =
            static_cast<int>((shown >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF);
        // Full five-bit red, 31, becomes 31 * 8 = 248 without repeated bits and 255 with them,
        // which is 7 apart. Six bits differ by at most 3.
        if (difference < -7 || difference > 7) {
            return false;
        }
    }
    return true;
}

class SdlDisplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // SDL picks its drivers from the environment when it starts, so both must be set before
        // the display is created.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!SdlVideoDriverAvailable("offscreen")) {
            GTEST_SKIP() << "this SDL build has no offscreen video driver";
        }
        // Set before the display exists and taken back only after it is gone, so that its markers
        // stay in the test's folder throughout.
        SetMarkerFolderForTest(folder.PathText());
        created = CreateSdlDisplay();
        ASSERT_NE(created, nullptr);
        display = dynamic_cast<SdlDisplay*>(created.get());
        ASSERT_NE(display, nullptr);
    }
    void TearDown() override {
        // The display goes first, while the marker folder is still set. After a skipped SetUp this
        // pointer is null and the reset does nothing.
        created.reset();
        SetMarkerFolderForTest({});
    }

    // Reads events until one of the kind turns up; others are skipped.
    bool FindEvent(EventKind kind, Event& found) {
        // The bound ends the search if events keep coming. An empty queue ends it at once, so the
        // event must already be queued; the skipped ones are lost to later calls.
        for (int attempt = 0; attempt < 1000; ++attempt) {
            if (!display->PollEvent(found)) {
                return false;
            }
            if (found.kind == kind) {
                return true;
            }
        }
        return false;
    }

    testkit::TempInstall folder;
    std::unique_ptr<Display> created;
    // Borrowed from created, which owns the object, and not valid after TearDown.
    SdlDisplay* display = nullptr;
};

TEST_F(SdlDisplayTest, WindowLivesAndDiesWithItsMarker) {
    ASSERT_TRUE(display->CreateMainWindow(u"Tolvar Online \u00e9", {640, 480}, true));
    EXPECT_TRUE(display->HasMainWindow());
    EXPECT_EQ(display->ClientSize(), (Size{640, 480}));
    EXPECT_TRUE(MainWindowExists(u"Tolvar Online \u00e9"));
    // A second main window is refused while the first one lives.
    EXPECT_FALSE(display->CreateMainWindow(u"Tolvar Online \u00e9", {640, 480}, true));

    display->SetClientSize({800, 600});
    Event event;
    // The new size arrives as an event, with the width in x and the height in y.
    ASSERT_TRUE(FindEvent(EventKind::Resized, event));
    EXPECT_EQ(event.x, 800);
    EXPECT_EQ(event.y, 600);

    display->DestroyMainWindow();
    EXPECT_FALSE(display->HasMainWindow());
    EXPECT_FALSE(MainWindowExists(u"Tolvar Online \u00e9"));
}

TEST_F(SdlDisplayTest, PostedEventFromAnotherThreadComesBackWhole) {
    ASSERT_TRUE(display->CreateMainWindow(u"Tolvar Online", {640, 480}, true));
    Event posted;
    // The values are chosen to show a loss on the way: a code above 255, a negative x and a
    // character that does not fit in one byte.
    posted.kind = EventKind::Notice;
    posted.code = 1234;
    posted.x = -5;
    posted.text = u'\u20ac';
    std::thread poster([&] { display->PostEvent(posted); });
    // Joining first makes sure the event is queued, as FindEvent does not wait for it.
    poster.join();

    Event event;
    ASSERT_TRUE(FindEvent(EventKind::Notice, event));
    EXPECT_EQ(event.code, 1234u);
    EXPECT_EQ(event.x, -5);
    EXPECT_EQ(event.text, u'\u20ac');
}

// Enter, Tab, Escape and Backspace reach the text entries as typed characters, as the text of a
// key press; other keys, and these with Ctrl or Alt, bring no text of their own.
TEST_F(SdlDisplayTest, ControlKeysFollowTheirPressAsText) {
    ASSERT_TRUE(display->CreateMainWindow(u"Tolvar Online", {320, 240}, false));
    // A text of 0 means that no text event may follow the key.
    const struct {
        SDL_Scancode scancode;
        SDL_Keycode symbol;
        uint16_t modifiers;
        char16_t text;
    } cases[] = {
        {SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, 13},
        {SDL_SCANCODE_TAB, SDLK_TAB, KMOD_NONE, 9},
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, 27},
        {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, 8},
        {SDL_SCANCODE_A, SDLK_a, KMOD_NONE, 0},
        {SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, 0},
        {SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LCTRL, 0},
        {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_RALT, 0},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(static_cast<int>(entry.scancode));
        SDL_Event press{};
        press.type = SDL_KEYDOWN;
        press.key.keysym.scancode = entry.scancode;
        press.key.keysym.sym = entry.symbol;
        press.key.keysym.mod = entry.modifiers;
        ASSERT_EQ(SDL_PushEvent(&press), 1);
        // Emptying the queue keeps what one row leaves from being counted in the next.
        std::vector<Event> events;
        for (Event event; display->PollEvent(event);) {
            events.push_back(event);
        }
        const auto down = std::find_if(events.begin(), events.end(),
                                       [](const Event& event) { return event.kind == EventKind::KeyDown; });
        ASSERT_NE(down, events.end());
        // The text must come directly after its key. The check against the end comes first, so
        // that down[1] is not read when the key was the last event.
        const bool text = down + 1 != events.end() && down[1].kind == EventKind::Text;
        EXPECT_EQ(text, entry.text != 0);
        if (text) {
            EXPECT_EQ(down[1].text, entry.text);
        }
    }
}

// SDL sends the text of a key press after the key; with Ctrl or Alt held the key is a command and
// its text is no typed character. The right Alt alone may be AltGr, whose own characters are typed.
TEST_F(SdlDisplayTest, AKeyPressedWithCtrlOrAltTypesNothing) {
    ASSERT_TRUE(display->CreateMainWindow(u"Tolvar Online", {320, 240}, false));
    // The rows with the right Alt differ by the text sent: "c" and "C" are what the C key types
    // anyway, so Alt counts as a command and they are dropped, while "@" is not what Q types and
    // is kept.
    const struct {
        const char* what;
        SDL_Scancode scancode;
        SDL_Keycode symbol;
        uint16_t modifiers;
        const char* sent;
        std::u16string typed;
    } cases[] = {
        {"no modifier", SDL_SCANCODE_Q, SDLK_q, KMOD_NONE, "q", u"q"},
        {"Shift", SDL_SCANCODE_Q, SDLK_q, KMOD_LSHIFT, "Q", u"Q"},
        {"left Alt", SDL_SCANCODE_Q, SDLK_q, KMOD_LALT, "q", u""},
        {"left Alt with Shift", SDL_SCANCODE_Z, SDLK_z, KMOD_LALT | KMOD_LSHIFT, "Z", u""},
        {"Ctrl", SDL_SCANCODE_1, SDLK_1, KMOD_LCTRL, "1", u""},
        {"Ctrl and Alt", SDL_SCANCODE_C, SDLK_c, KMOD_RCTRL | KMOD_LALT, "c", u""},
        {"right Alt as a plain Alt", SDL_SCANCODE_C, SDLK_c, KMOD_RALT, "c", u""},
        {"right Alt with Shift as a plain Alt", SDL_SCANCODE_C, SDLK_c, KMOD_RALT | KMOD_LSHIFT, "C", u""},
        {"right Alt as AltGr", SDL_SCANCODE_Q, SDLK_q, KMOD_RALT, "@", u"@"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        SDL_Event press{};
        press.type = SDL_KEYDOWN;
        press.key.keysym.scancode = entry.scancode;
        press.key.keysym.sym = entry.symbol;
        press.key.keysym.mod = entry.modifiers;
        ASSERT_EQ(SDL_PushEvent(&press), 1);
        SDL_Event text{};
        text.type = SDL_TEXTINPUT;
        // SDL carries text as UTF-8 in a fixed array; SDL_strlcpy keeps within it and ends the
        // string.
        SDL_strlcpy(text.text.text, entry.sent, sizeof text.text.text);
        ASSERT_EQ(SDL_PushEvent(&text), 1);
        // Text that no key press brought (an input method's) is typed whatever was held before.
        SDL_Event later{};
        later.type = SDL_TEXTINPUT;
        SDL_strlcpy(later.text.text, "\xC3\xA9", sizeof later.text.text);
        ASSERT_EQ(SDL_PushEvent(&later), 1);
        std::u16string typed;
        bool keySeen = false;
        for (Event event; display->PollEvent(event);) {
            keySeen = keySeen || event.kind == EventKind::KeyDown;
            if (event.kind == EventKind::Text) {
                typed += event.text;
            }
        }
        EXPECT_TRUE(keySeen);
        // The later character is expected in every row. After Ctrl and "1", typed must be just
        // that character: dropping the text of one key press must not swallow the text that
        // follows.
        EXPECT_EQ(typed, entry.typed + u"\u00e9");
    }
}

TEST_F(SdlDisplayTest, WaitEventReturnsAQueuedEvent) {
    ASSERT_TRUE(display->CreateMainWindow(u"Tolvar Online", {320, 240}, false));
    Event wake;
    wake.kind = EventKind::Wake;
    display->PostEvent(wake);
    Event event;
    bool found = false;
    // Events from creating the window may come before the posted one, and each wait hands out one
    // event, so several tries are allowed.
    for (int attempt = 0; attempt < 100 && !found; ++attempt) {
        found = display->WaitEvent(event, 1000) && event.kind == EventKind::Wake;
    }
    EXPECT_TRUE(found);
}

TEST_F(SdlDisplayTest, PresentShowsTheFrameInItsLayout) {
    ASSERT_TRUE(display->CreateMainWindow(u"Tolvar Online", {640, 480}, true));
    // The stride counts pixels and is 8 more than the width. Row 20, column 10 is at 20 * 648 + 10
    // = 12970 in the frame, but at 20 * 640 + 10 = 12810 in the pixels read back. Taking one for
    // the other would slant the picture.
    constexpr int width = 640, height = 480, stride = 648;
    std::vector<uint16_t> frame(static_cast<size_t>(stride) * height, 0x03E0); // green in 555
    frame[20 * stride + 10] = 0x7C00;                                          // red in 555
    // An empty list of rectangles means the whole frame is taken.
    display->Present({frame.data(), width, height, stride, PixelLayout::Rgb555}, {});

    std::vector<uint32_t> shown = display->ReadBackPixels();
    ASSERT_EQ(shown.size(), static_cast<size_t>(width * height));
    EXPECT_PRED2(SameColour, shown[0], OpaqueGreen);
    EXPECT_PRED2(SameColour, shown[20 * width + 10], OpaqueRed);
    // The last pixel of the last row shows that the copy reaches the far corner.
    EXPECT_PRED2(SameColour, shown[479 * width + 639], OpaqueGreen);

    // Only the dirty rectangle is taken from the new frame.
    frame[20 * stride + 10] = 0x001F;
    // This pixel turns blue in the frame too but lies outside the rectangle, so the window must go
    // on showing green there.
    frame[30 * stride + 30] = 0x001F;
    const DirtyRect dirty[] = {{10, 20, 11, 21}};
    display->Present({frame.data(), width, height, stride, PixelLayout::Rgb555}, dirty);
    shown = display->ReadBackPixels();
    ASSERT_EQ(shown.size(), static_cast<size_t>(width * height));
    EXPECT_PRED2(SameColour, shown[20 * width + 10], OpaqueBlue);
    EXPECT_PRED2(SameColour, shown[30 * width + 30], OpaqueGreen);

    // The same window now gets the other layout, with rows that have no padding. Read as 555 by
    // mistake, 0x07E0 would give a red of 1, widened to 8, and 0xF800 a red of 30, widened to at
    // most 247. Both are 8 or more off, just beyond what SameColour allows.
    std::vector<uint16_t> frame565(static_cast<size_t>(width) * height, 0x07E0); // green in 565
    frame565[0] = 0xF800;                                                        // red in 565
    display->Present({frame565.data(), width, height, width, PixelLayout::Rgb565}, {});
    shown = display->ReadBackPixels();
    ASSERT_EQ(shown.size(), static_cast<size_t>(width * height));
    EXPECT_PRED2(SameColour, shown[0], OpaqueRed);
    EXPECT_PRED2(SameColour, shown[1], OpaqueGreen);
}

TEST_F(SdlDisplayTest, ScreenFactsAndClipboard) {
    EXPECT_GE(display->DesktopBitsPerPixel(), 16);
    const Size screen = display->ScreenSize();
    EXPECT_GT(screen.width, 0);
    EXPECT_GT(screen.height, 0);
    EXPECT_EQ(display->DoubleClickTimeMs(), 500u);
    ASSERT_TRUE(display->CreateMainWindow(u"Tolvar Online", {640, 480}, true));
    // A size of zero is refused, and the refusal must leave the window out of full screen.
    EXPECT_FALSE(display->EnterFullScreen({0, 0}));
    EXPECT_FALSE(display->IsFullScreen());
    ASSERT_TRUE(display->EnterFullScreen(screen));
    EXPECT_TRUE(display->IsFullScreen());
    display->LeaveFullScreen();
    EXPECT_FALSE(display->IsFullScreen());
    // Leaving full screen must bring back the size the window had before.
    EXPECT_EQ(display->ClientSize(), (Size{640, 480}));

    // The last character lies beyond 16 bits: two units in UTF-16 but one four-byte sequence in
    // the UTF-8 that SDL's clipboard uses. Both directions must keep the pair together.
    ASSERT_TRUE(display->SetClipboardText(u"copied \u00e9\U0001F600"));
    EXPECT_EQ(display->ClipboardText(), u"copied \u00e9\U0001F600");
}

} // namespace
} // namespace platform
