/*
 * Stands in for a real screen in tests: the inline overrides read and write plain public fields,
 * so a value a test assigns is what the program's next query returns, and a value the program sets
 * is there for the test to check. Events go another way, through a private queue that has its own
 * mutex and condition variable. The public fields are not atomic and their inline accessors take
 * no lock, so use from several threads needs ordering from outside.
 */
#pragma once

#include "platform/display.h"
#include "platform/instance_marker.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

// A display without a screen: keeps the last presented frame, records message boxes and serves
// events that tests inject. Every setting a test may steer is a plain public member.
class HeadlessDisplay : public Display {
  public:
    struct RecordedMessageBox {
        std::string text, caption;
        MessageBoxIcon icon;
    };

    bool CreateMainWindow(std::u16string_view title, Size clientSize, bool resizable) override;
    void DestroyMainWindow() override;
    bool HasMainWindow() const override { return windowOpen; }
    void SetTitle(std::u16string_view newTitle) override { title = newTitle; }
    Size ClientSize() const override { return clientSize; }
    void SetClientSize(Size size) override { clientSize = size; }
    Point WindowPosition() const override { return windowPosition; }
    void SetWindowPosition(Point position) override { windowPosition = position; }
    void SetResizable(bool value) override { resizable = value; }
    // Focus does not depend on windowOpen: it is true from the start, before a window exists. A
    // test that clears the field sees it set again by TakeKeyboardFocus.
    bool HasKeyboardFocus() const override { return keyboardFocus; }
    void TakeKeyboardFocus() override { keyboardFocus = true; }

    bool EnterFullScreen(Size mode) override;
    // Clears only the flag; clientSize and screenSize keep whatever they held in full screen.
    void LeaveFullScreen() override { fullScreen = false; }
    bool IsFullScreen() const override { return fullScreen; }

    void Present(const ConstBitmap16View& frame, std::span<const Rect> dirty) override;

    int DesktopBitsPerPixel() const override { return desktopBitsPerPixel; }
    Size ScreenSize() const override { return screenSize; }
    void ShowSystemCursor(bool shown) override { systemCursorShown = shown; }
    Point PointerPosition() const override { return pointer; }
    void CapturePointer(bool captured) override { pointerCaptured = captured; }
    bool IsKeyDown(uint32_t virtualKey) const override;
    uint32_t DoubleClickTimeMs() const override { return doubleClickTimeMs; }

    // An empty optional, the starting state, stays distinct from a clipboard that holds an empty
    // text.
    std::optional<std::u16string> ClipboardText() override { return clipboard; }
    bool SetClipboardText(std::u16string_view text) override;

    void ShowMessageBox(std::string_view text, std::string_view caption, MessageBoxIcon icon) override;
    // Records the menu and answers popupMenuChoice.
    int32_t ShowPopupMenu(std::span<const PopupMenuEntry> entries) override;

    bool PollEvent(Event& event) override;
    bool WaitEvent(Event& event, int32_t timeoutMs) override;
    void PostEvent(const Event& event) override;

    // Test controls.
    void Inject(const Event& event) { PostEvent(event); }
    void SetKeyDown(uint32_t virtualKey, bool down);

    std::u16string title;
    // Zero by zero until a size is set, so code that divides by the client size needs one first.
    Size clientSize{};
    Point windowPosition{};
    bool windowOpen = false;
    bool resizable = true;
    bool keyboardFocus = true;
    bool fullScreen = false;
    bool failFullScreen = false;
    bool systemCursorShown = true;
    bool pointerCaptured = false;
    int desktopBitsPerPixel = 32;
    Size screenSize{1920, 1080};
    Point pointer{};
    std::optional<std::u16string> clipboard;
    std::vector<RecordedMessageBox> messageBoxes;
    std::vector<std::vector<PopupMenuEntry>> popupMenus;
    int32_t popupMenuChoice = 0;
    uint32_t doubleClickTimeMs = 500;

    // The last presented frame, copied row by row.
    std::vector<uint16_t> lastFrame;
    Size lastFrameSize{};
    PixelLayout lastFrameLayout = PixelLayout::Rgb555;
    int presentCount = 0;

  private:
    // The mutex also makes the display neither copyable nor movable; pass it by reference or
    // pointer.
    std::mutex queueMutex_;
    std::condition_variable queueFilled_;
    std::deque<Event> queue_;
    InstanceMarker windowMarker_;
    std::vector<uint32_t> keysDown_;
};

} // namespace platform
