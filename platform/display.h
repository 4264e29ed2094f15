#pragma once

#include "platform/bitmap16_view.h"
#include "platform/events.h"
#include "platform/geometry.h"
#include "platform/pixel_layout.h"
#include "platform/sockets.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// A rectangle of the frame to show again.
using DirtyRect = Rect;

enum class MessageBoxIcon : uint8_t { None, Information, Warning, Error };

// One entry of a pop-up menu: its text, the command it gives when chosen, and whether it is greyed
// (shown, but it cannot be chosen).
struct PopupMenuEntry {
    std::u16string text;
    int32_t command = 0;
    bool greyed = false;
};

// The main window, the screen it lives on and the input that reaches it. One instance per
// process, used on the main thread only, except PostEvent, which any thread may call.
class Display {
  public:
    virtual ~Display() = default;

    // The main window: one per process; its title and class name is the product title. While it
    // exists the process holds the marker MainWindowExists looks for.
    virtual bool CreateMainWindow(std::u16string_view title, Size clientSize, bool resizable) = 0;
    virtual void DestroyMainWindow() = 0;
    virtual bool HasMainWindow() const = 0;
    virtual void SetTitle(std::u16string_view title) = 0;
    virtual Size ClientSize() const = 0;
    virtual void SetClientSize(Size clientSize) = 0;
    virtual Point WindowPosition() const = 0;
    virtual void SetWindowPosition(Point position) = 0;
    virtual void SetResizable(bool resizable) = 0;
    virtual bool HasKeyboardFocus() const = 0;
    virtual void TakeKeyboardFocus() = 0;

    // Exclusive full screen at a display mode; false when the mode cannot be set (the window
    // stays as it was).
    virtual bool EnterFullScreen(Size mode) = 0;
    virtual void LeaveFullScreen() = 0;
    virtual bool IsFullScreen() const = 0;

    // Shows a finished frame in linear order (the caller has already unwrapped any ring addressing);
    // only the dirty rectangles are copied, an empty list means the whole frame.
    virtual void Present(const ConstBitmap16View& frame, std::span<const Rect> dirty) = 0;

    virtual int DesktopBitsPerPixel() const = 0;
    virtual Size ScreenSize() const = 0;
    virtual void ShowSystemCursor(bool shown) = 0;
    virtual Point PointerPosition() const = 0; // client pixels
    virtual void CapturePointer(bool captured) = 0;
    virtual bool IsKeyDown(uint32_t virtualKey) const = 0;
    virtual uint32_t DoubleClickTimeMs() const = 0;

    virtual std::optional<std::u16string> ClipboardText() = 0;
    virtual bool SetClipboardText(std::u16string_view text) = 0;

    // A modal message box with an OK button; returns once the user closed it.
    virtual void ShowMessageBox(std::string_view text, std::string_view caption, MessageBoxIcon icon) = 0;
    // A modal pop-up menu over the main window; returns the chosen entry's command once the user
    // chose, or 0 when the menu was dismissed.
    virtual int32_t ShowPopupMenu(std::span<const PopupMenuEntry> entries) = 0;

    // Event queue. WaitEvent waits at most timeoutMs for an event (0: no wait).
    virtual bool PollEvent(Event& event) = 0;
    virtual bool WaitEvent(Event& event, int32_t timeoutMs) = 0;
    // As WaitEvent, but input arriving on one of the sockets ends the wait early too (false then:
    // no event). A display that cannot watch sockets beside its window waits in short slices.
    virtual bool WaitEventOrSocketInput(Event& event, int32_t timeoutMs,
                                        std::span<const SocketHandle> sockets);
    virtual void PostEvent(const Event& event) = 0;
};

// The process's display. Until one is installed a headless display serves, so code under test
// never touches a real screen by accident.
Display& TheDisplay();
void InstallDisplay(std::unique_ptr<Display> display);

// The desktop's double-click time: the "DoubleClickTime" value of the settings store's "Mouse" key
// in milliseconds, 500 when it is missing or unreadable, held between 100 and 5000.
uint32_t DesktopDoubleClickTimeMs();

// The real display; null when no video driver can be started.
std::unique_ptr<Display> CreateSdlDisplay();

// Whether a main window created with this title exists in any process of the user.
bool MainWindowExists(std::u16string_view title);
// The instance marker a main window holds, for the backends.
std::string MainWindowMarkerName(std::u16string_view title);

} // namespace platform
