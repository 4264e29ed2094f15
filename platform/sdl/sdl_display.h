#pragma once

#include "platform/display.h"
#include "platform/instance_marker.h"

#include <SDL.h>

#include <deque>
#include <string_view>
#include <vector>

namespace platform {

// The display on SDL2: one window with a renderer, a streaming texture in the frame's 16-bit
// layout, and SDL's event queue translated into our event records.
class SdlDisplay : public Display {
  public:
    SdlDisplay();
    ~SdlDisplay() override;
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

    // False when SDL's video could not start; such a display must not be used.
    bool IsUsable() const { return videoStarted_; }

    bool CreateMainWindow(std::u16string_view title, Size clientSize, bool resizable) override;
    void DestroyMainWindow() override;
    bool HasMainWindow() const override { return window_ != nullptr; }
    void SetTitle(std::u16string_view title) override;
    Size ClientSize() const override;
    void SetClientSize(Size clientSize) override;
    Point WindowPosition() const override;
    void SetWindowPosition(Point position) override;
    void SetResizable(bool resizable) override;
    bool HasKeyboardFocus() const override;
    void TakeKeyboardFocus() override;

    bool EnterFullScreen(Size mode) override;
    void LeaveFullScreen() override;
    bool IsFullScreen() const override;

    void Present(const ConstBitmap16View& frame, std::span<const Rect> dirty) override;

    int DesktopBitsPerPixel() const override;
    Size ScreenSize() const override;
    void ShowSystemCursor(bool shown) override;
    Point PointerPosition() const override;
    void CapturePointer(bool captured) override;
    bool IsKeyDown(uint32_t virtualKey) const override;
    uint32_t DoubleClickTimeMs() const override { return DesktopDoubleClickTimeMs(); }

    std::optional<std::u16string> ClipboardText() override;
    bool SetClipboardText(std::u16string_view text) override;

    void ShowMessageBox(std::string_view text, std::string_view caption, MessageBoxIcon icon) override;
    int32_t ShowPopupMenu(std::span<const PopupMenuEntry> entries) override;

    bool PollEvent(Event& event) override;
    bool WaitEvent(Event& event, int32_t timeoutMs) override;
    // On X11 one poll watches the window system's connection, the sockets and the posted events; the
    // plain wait too.
    bool WaitEventOrSocketInput(Event& event, int32_t timeoutMs,
                                std::span<const SocketHandle> sockets) override;
    void PostEvent(const Event& event) override;
    // Test tool: the window's picture as 0xAARRGGBB pixels, as the presents left it.
    std::vector<uint32_t> ReadBackPixels();
    // Test tool: SDL's window, to ask the window system about it.
    SDL_Window* NativeWindow() const { return window_; }

  private:
    void Translate(const SDL_Event& sdlEvent);
    void TranslateWindowEvent(const SDL_WindowEvent& windowEvent);
    void TranslateKey(const SDL_KeyboardEvent& keyEvent);
    void TranslateText(const char* utf8);
    void QueueResized(int32_t width, int32_t height);
    bool PrepareTexture(const ConstBitmap16View& frame);
    // Whether the window system gave the window the size SDL reports for it, asking again for up to
    // a second while a window manager (or the X server) is still at work.
    bool WindowGotItsSize(bool waitForWindowManager);
    bool CoverScreenByItself();
    void ScaleFrameTo(Size mode);
    void DrawTexture();
    bool TakePending(Event& event);
    bool WaitSdlEvent(Event& event, int32_t timeoutMs);
    void DrainWakeSignal();

    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    Size windowedSize_{};
    Point windowedPosition_{};
    // The frame's size while a desktop-sized full screen scales it; zero otherwise.
    Size scaledSize_{};
    // Full screen made by the program itself: with no window manager to honour the request, the
    // window is moved and sized over the whole screen.
    bool coversScreenByItself_ = false;
    // The window's picture must be drawn whole at the next present (new size, full screen, scaling).
    bool wholeDrawNeeded_ = true;
    Size textureSize_{};
    PixelLayout textureLayout_ = PixelLayout::Rgb555;
    // One SDL event may become several of ours (a typed text is one event per UTF-16 unit).
    std::deque<Event> pending_;
    // The last key press, until the text SDL makes of it arrives (a press need not make any).
    SDL_Keysym pressAwaitingText_{};
    bool textAwaited_ = false;
    InstanceMarker windowMarker_;
    // The X server connection's descriptor while the window lives on X11, -1 otherwise.
    int windowSystemFd_ = -1;
    // Signalled by PostEvent, so that a wait outside SDL ends when another thread posts.
    int wakeFd_ = -1;
};

// Whether this SDL build has a video driver of that name ("offscreen", "x11", ...).
bool SdlVideoDriverAvailable(std::string_view name);

} // namespace platform
