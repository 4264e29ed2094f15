#include "platform/sdl/sdl_display.h"

#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/window_system_connection.h"
#include "platform/utf_text.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace platform {

namespace {

// The SDL event type that carries an event record posted by PostEvent (a heap copy in data1).
uint32_t PostedEventType() {
    static std::once_flag registered;
    static uint32_t type = 0;
    std::call_once(registered, [] { type = SDL_RegisterEvents(1); });
    return type;
}

bool IsPostedEvent(const SDL_Event& sdlEvent) {
    const uint32_t type = PostedEventType();
    return type != static_cast<uint32_t>(-1) && sdlEvent.type == type;
}

uint32_t TextureFormat(PixelLayout layout) {
    return layout == PixelLayout::Rgb565 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB555;
}

uint32_t MessageBoxFlags(MessageBoxIcon icon) {
    switch (icon) {
    case MessageBoxIcon::Information:
        return SDL_MESSAGEBOX_INFORMATION;
    case MessageBoxIcon::Warning:
        return SDL_MESSAGEBOX_WARNING;
    case MessageBoxIcon::Error:
        return SDL_MESSAGEBOX_ERROR;
    case MessageBoxIcon::None:
        break;
    }
    return 0;
}

Event MakeEvent(EventKind kind) {
    Event event;
    event.kind = kind;
    return event;
}

} // namespace

SdlDisplay::SdlDisplay() {
    // The window's close button asks us (CloseRequested); it never quits the process by itself.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The window's own framebuffer takes the software renderer's picture; no graphics driver is loaded.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // SIGTERM and SIGINT are the program's own (end_request.h), not turned into a close request.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    videoStarted_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    PostedEventType();
    wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

SdlDisplay::~SdlDisplay() {
    DestroyMainWindow();
    if (!videoStarted_) {
        return;
    }
    SDL_Event sdlEvent;
    const uint32_t postedType = PostedEventType();
    while (SDL_PeepEvents(&sdlEvent, 1, SDL_GETEVENT, postedType, postedType) == 1) {
        delete static_cast<Event*>(sdlEvent.user.data1);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (wakeFd_ >= 0) {
        close(wakeFd_);
    }
}

bool SdlDisplay::CreateMainWindow(std::u16string_view title, Size clientSize, bool resizable) {
    if (!videoStarted_ || window_ != nullptr) {
        return false;
    }
    const uint32_t flags = SDL_WINDOW_SHOWN | (resizable ? static_cast<uint32_t>(SDL_WINDOW_RESIZABLE) : 0u);
    window_ = SDL_CreateWindow(Utf16ToUtf8(title).c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                               clientSize.width, clientSize.height, flags);
    if (window_ == nullptr) {
        return false;
    }
    // The frame is copied 1:1, which the software renderer does well and without graphics drivers.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ == nullptr) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
    // Held only as well as the marker folder allows: a window without it still works.
    windowMarker_.Acquire(MainWindowMarkerName(title));
    windowSystemFd_ = WindowSystemConnection(window_);
    EndWhenWindowSystemIsLost(window_);
    wholeDrawNeeded_ = true;
    SDL_StartTextInput();
    return true;
}

void SdlDisplay::DestroyMainWindow() {
    if (window_ == nullptr) {
        return;
    }
    SDL_StopTextInput();
    if (texture_ != nullptr) {
        SDL_DestroyTexture(texture_);
        texture_ = nullptr;
    }
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    textureSize_ = {};
    windowedSize_ = {};
    coversScreenByItself_ = false;
    windowSystemFd_ = -1;
    windowMarker_.Release();
}

void SdlDisplay::SetTitle(std::u16string_view title) {
    if (window_ != nullptr) {
        SDL_SetWindowTitle(window_, Utf16ToUtf8(title).c_str());
    }
}

Size SdlDisplay::ClientSize() const {
    if (scaledSize_.width > 0) {
        return scaledSize_;
    }
    Size size;
    if (window_ != nullptr) {
        SDL_GetWindowSize(window_, &size.width, &size.height);
    }
    return size;
}

// In full screen the window keeps covering the screen: the size is the one it takes when full screen
// is left, as SDL keeps it for the full-screen windows it makes itself.
void SdlDisplay::SetClientSize(Size clientSize) {
    if (window_ == nullptr) {
        return;
    }
    if (IsFullScreen()) {
        windowedSize_ = clientSize;
        return;
    }
    SDL_SetWindowSize(window_, clientSize.width, clientSize.height);
    wholeDrawNeeded_ = true;
}

Point SdlDisplay::WindowPosition() const {
    Point position;
    if (window_ != nullptr) {
        SDL_GetWindowPosition(window_, &position.x, &position.y);
    }
    return position;
}

void SdlDisplay::SetWindowPosition(Point position) {
    if (window_ == nullptr) {
        return;
    }
    if (coversScreenByItself_) {
        windowedPosition_ = position;
        return;
    }
    SDL_SetWindowPosition(window_, position.x, position.y);
}

void SdlDisplay::SetResizable(bool resizable) {
    if (window_ != nullptr) {
        SDL_SetWindowResizable(window_, resizable ? SDL_TRUE : SDL_FALSE);
    }
}

bool SdlDisplay::HasKeyboardFocus() const {
    return window_ != nullptr && SDL_GetKeyboardFocus() == window_;
}

void SdlDisplay::TakeKeyboardFocus() {
    if (window_ != nullptr && !HasKeyboardFocus()) {
        SDL_SetWindowInputFocus(window_);
    }
}

bool SdlDisplay::WindowGotItsSize(bool waitForWindowManager) {
    const uint32_t deadline = SDL_GetTicks() + (waitForWindowManager ? 1000 : 0);
    for (;;) {
        Size reported;
        SDL_GetWindowSize(window_, &reported.width, &reported.height);
        const std::optional<Size> real = WindowSystemWindowSize(window_);
        if (!real || *real == reported) {
            return true;
        }
        if (SDL_TICKS_PASSED(SDL_GetTicks(), deadline)) {
            return false;
        }
        SDL_Delay(10);
    }
}

void SdlDisplay::ScaleFrameTo(Size mode) {
    SDL_RenderSetLogicalSize(renderer_, mode.width, mode.height);
    scaledSize_ = mode;
}

// With no window manager nobody acts on SDL's request for a full-screen window: the window keeps its
// size while SDL draws for the screen's, so only a corner of the picture would show. Such an X server
// lets the program place its own window over the whole screen instead.
bool SdlDisplay::CoverScreenByItself() {
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &bounds) != 0) {
        return false;
    }
    if (!coversScreenByItself_) {
        SDL_GetWindowPosition(window_, &windowedPosition_.x, &windowedPosition_.y);
    }
    SDL_SetWindowPosition(window_, bounds.x, bounds.y);
    SDL_SetWindowSize(window_, bounds.w, bounds.h);
    coversScreenByItself_ = true;
    if (!WindowGotItsSize(true)) {
        LeaveFullScreen();
        return false;
    }
    return true;
}

bool SdlDisplay::EnterFullScreen(Size mode) {
    if (window_ == nullptr || mode.width <= 0 || mode.height <= 0) {
        return false;
    }
    const int displayIndex = std::max(SDL_GetWindowDisplayIndex(window_), 0);
    SDL_DisplayMode wanted{};
    wanted.w = mode.width;
    wanted.h = mode.height;
    SDL_DisplayMode closest{};
    const bool modeOffered = SDL_GetClosestDisplayMode(displayIndex, &wanted, &closest) != nullptr &&
                             closest.w == mode.width && closest.h == mode.height;
    if (!IsFullScreen()) {
        windowedSize_ = ClientSize();
    }
    wholeDrawNeeded_ = true;
    if (!WindowManagerRuns(window_)) {
        if (!CoverScreenByItself()) {
            return false;
        }
        ScaleFrameTo(mode);
        return true;
    }
    if (modeOffered) {
        if (SDL_SetWindowDisplayMode(window_, &closest) != 0 ||
            SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) != 0 || !WindowGotItsSize(true)) {
            LeaveFullScreen();
            return false;
        }
        return true;
    }
    // Most desktops offer no mode of the game's size: the window covers the desktop and the frame is
    // scaled up to it, its proportions kept; pointer positions are scaled back to the frame's.
    if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0 || !WindowGotItsSize(true)) {
        LeaveFullScreen();
        return false;
    }
    ScaleFrameTo(mode);
    return true;
}

// Not every video driver gives the window its old size back, so we do.
void SdlDisplay::LeaveFullScreen() {
    if (window_ == nullptr) {
        return;
    }
    wholeDrawNeeded_ = true;
    SDL_SetWindowFullscreen(window_, 0);
    if (scaledSize_.width > 0) {
        SDL_RenderSetLogicalSize(renderer_, 0, 0);
        scaledSize_ = {};
    }
    if (windowedSize_.width > 0 && windowedSize_.height > 0) {
        SDL_SetWindowSize(window_, windowedSize_.width, windowedSize_.height);
    }
    if (coversScreenByItself_) {
        SDL_SetWindowPosition(window_, windowedPosition_.x, windowedPosition_.y);
        coversScreenByItself_ = false;
    }
    windowedSize_ = {};
}

bool SdlDisplay::IsFullScreen() const {
    return window_ != nullptr &&
           (coversScreenByItself_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0);
}

bool SdlDisplay::PrepareTexture(const ConstBitmap16View& frame) {
    const Size frameSize{frame.width, frame.height};
    if (texture_ != nullptr && textureSize_ == frameSize && textureLayout_ == frame.layout) {
        return false;
    }
    if (texture_ != nullptr) {
        SDL_DestroyTexture(texture_);
    }
    texture_ = SDL_CreateTexture(renderer_, TextureFormat(frame.layout), SDL_TEXTUREACCESS_STREAMING,
                                 frame.width, frame.height);
    textureSize_ = texture_ != nullptr ? frameSize : Size{};
    textureLayout_ = frame.layout;
    return true;
}

void SdlDisplay::Present(const ConstBitmap16View& frame, std::span<const Rect> dirty) {
    if (window_ == nullptr || frame.pixels == nullptr || frame.width <= 0 || frame.height <= 0 ||
        frame.stride < frame.width) {
        return;
    }
    const bool freshTexture = PrepareTexture(frame);
    if (texture_ == nullptr) {
        return;
    }
    const int pitch = frame.stride * static_cast<int>(sizeof(uint16_t));
    const bool whole = freshTexture || dirty.empty();
    if (whole) {
        SDL_UpdateTexture(texture_, nullptr, frame.pixels, pitch);
    } else {
        for (const Rect& rect : dirty) {
            const int left = std::clamp(rect.left, 0, frame.width);
            const int top = std::clamp(rect.top, 0, frame.height);
            const int right = std::clamp(rect.right, left, frame.width);
            const int bottom = std::clamp(rect.bottom, top, frame.height);
            if (right == left || bottom == top) {
                continue;
            }
            const SDL_Rect area{left, top, right - left, bottom - top};
            const uint16_t* first = frame.pixels + static_cast<ptrdiff_t>(top) * frame.stride + left;
            SDL_UpdateTexture(texture_, &area, first, pitch);
            // The window keeps its picture between presents: unscaled, only the changed parts are
            // converted into it, which is most of what an idle or lightly moving frame costs.
            if (!wholeDrawNeeded_ && scaledSize_.width == 0) {
                SDL_RenderCopy(renderer_, texture_, &area, &area);
            }
        }
    }
    if (whole || wholeDrawNeeded_ || scaledSize_.width > 0) {
        DrawTexture();
    }
    SDL_RenderPresent(renderer_);
}

void SdlDisplay::DrawTexture() {
    wholeDrawNeeded_ = false;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (texture_ != nullptr) {
        const SDL_Rect target{0, 0, textureSize_.width, textureSize_.height};
        SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    }
}

std::vector<uint32_t> SdlDisplay::ReadBackPixels() {
    const Size size = ClientSize();
    if (renderer_ == nullptr || size.width <= 0 || size.height <= 0) {
        return {};
    }
    std::vector<uint32_t> pixels(static_cast<size_t>(size.width) * static_cast<size_t>(size.height));
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                             size.width * static_cast<int>(sizeof(uint32_t))) != 0) {
        return {};
    }
    return pixels;
}

int SdlDisplay::DesktopBitsPerPixel() const {
    SDL_DisplayMode mode{};
    const int displayIndex = window_ != nullptr ? std::max(SDL_GetWindowDisplayIndex(window_), 0) : 0;
    if (!videoStarted_ || SDL_GetDesktopDisplayMode(displayIndex, &mode) != 0) {
        return 0;
    }
    return static_cast<int>(SDL_BITSPERPIXEL(mode.format));
}

Size SdlDisplay::ScreenSize() const {
    SDL_DisplayMode mode{};
    const int displayIndex = window_ != nullptr ? std::max(SDL_GetWindowDisplayIndex(window_), 0) : 0;
    if (!videoStarted_ || SDL_GetDesktopDisplayMode(displayIndex, &mode) != 0) {
        return {};
    }
    return {mode.w, mode.h};
}

void SdlDisplay::ShowSystemCursor(bool shown) {
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

Point SdlDisplay::PointerPosition() const {
    Point pointer;
    if (window_ == nullptr || SDL_GetMouseFocus() == window_) {
        SDL_GetMouseState(&pointer.x, &pointer.y);
        if (scaledSize_.width > 0) {
            float x = 0, y = 0;
            SDL_RenderWindowToLogical(renderer_, pointer.x, pointer.y, &x, &y);
            return {static_cast<int>(x), static_cast<int>(y)};
        }
        return pointer;
    }
    // Outside the window the position still counts, relative to the client area.
    SDL_GetGlobalMouseState(&pointer.x, &pointer.y);
    const Point origin = WindowPosition();
    return {pointer.x - origin.x, pointer.y - origin.y};
}

void SdlDisplay::CapturePointer(bool captured) {
    SDL_CaptureMouse(captured ? SDL_TRUE : SDL_FALSE);
}

bool SdlDisplay::IsKeyDown(uint32_t virtualKey) const {
    return IsVirtualKeyDown(virtualKey);
}

std::optional<std::u16string> SdlDisplay::ClipboardText() {
    if (SDL_HasClipboardText() != SDL_TRUE) {
        return std::nullopt;
    }
    char* text = SDL_GetClipboardText();
    if (text == nullptr) {
        return std::nullopt;
    }
    std::u16string converted = Utf8ToUtf16(text);
    SDL_free(text);
    return converted;
}

bool SdlDisplay::SetClipboardText(std::u16string_view text) {
    return SDL_SetClipboardText(Utf16ToUtf8(text).c_str()) == 0;
}

void SdlDisplay::ShowMessageBox(std::string_view text, std::string_view caption, MessageBoxIcon icon) {
    const std::string textCopy(text), captionCopy(caption);
    if (SDL_ShowSimpleMessageBox(MessageBoxFlags(icon), captionCopy.c_str(), textCopy.c_str(), window_) !=
        0) {
        // No screen to show it on: the words still reach whoever started us.
        std::fprintf(stderr, "%s: %s\n", captionCopy.c_str(), textCopy.c_str());
    }
}

int32_t SdlDisplay::ShowPopupMenu(std::span<const PopupMenuEntry> entries) {
    // SDL has no pop-up menus: a message box with one button per entry that can be chosen stands in,
    // and the greyed entries are listed in its text.
    std::vector<std::string> labels;
    std::string greyed;
    for (const PopupMenuEntry& entry : entries) {
        if (entry.greyed) {
            greyed += Utf16ToUtf8(entry.text) + "\n";
        } else {
            labels.push_back(Utf16ToUtf8(entry.text));
        }
    }
    std::vector<SDL_MessageBoxButtonData> buttons;
    size_t label = 0;
    for (const PopupMenuEntry& entry : entries) {
        if (!entry.greyed) {
            buttons.push_back({0, static_cast<int>(entry.command), labels[label++].c_str()});
        }
    }
    buttons.push_back({SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "Cancel"});
    const SDL_MessageBoxData data{SDL_MESSAGEBOX_INFORMATION,       window_,        "",     greyed.c_str(),
                                  static_cast<int>(buttons.size()), buttons.data(), nullptr};
    int chosen = 0;
    if (SDL_ShowMessageBox(&data, &chosen) != 0) {
        return 0;
    }
    return chosen;
}

void SdlDisplay::QueueResized(int32_t width, int32_t height) {
    if (scaledSize_.width > 0) {
        width = scaledSize_.width;
        height = scaledSize_.height;
    }
    Event resized = MakeEvent(EventKind::Resized);
    resized.x = width;
    resized.y = height;
    pending_.push_back(resized);
}

void SdlDisplay::TranslateWindowEvent(const SDL_WindowEvent& windowEvent) {
    if (window_ == nullptr || windowEvent.windowID != SDL_GetWindowID(window_)) {
        return;
    }
    switch (windowEvent.event) {
    case SDL_WINDOWEVENT_CLOSE:
        pending_.push_back(MakeEvent(EventKind::CloseRequested));
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        // The program presents only frames that changed: the last one is shown again from here.
        if (texture_ != nullptr) {
            DrawTexture();
            SDL_RenderPresent(renderer_);
        }
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        pending_.push_back(MakeEvent(EventKind::FocusGained));
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        pending_.push_back(MakeEvent(EventKind::FocusLost));
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        wholeDrawNeeded_ = true;
        QueueResized(windowEvent.data1, windowEvent.data2);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        QueueResized(0, 0);
        break;
    case SDL_WINDOWEVENT_RESTORED: {
        const Size size = ClientSize();
        QueueResized(size.width, size.height);
        break;
    }
    default:
        break;
    }
}

void SdlDisplay::TranslateKey(const SDL_KeyboardEvent& keyEvent) {
    if (keyEvent.type == SDL_KEYDOWN) {
        pressAwaitingText_ = keyEvent.keysym;
        textAwaited_ = true;
    }
    const KeyIdentity key = IdentifyKey(keyEvent.keysym.scancode, keyEvent.keysym.sym, keyEvent.keysym.mod);
    if (key.virtualKey == 0) {
        return;
    }
    Event event = MakeEvent(keyEvent.type == SDL_KEYDOWN ? EventKind::KeyDown : EventKind::KeyUp);
    event.virtualKey = key.virtualKey;
    event.scanCode = key.scanCode;
    event.extendedKey = key.extendedKey;
    event.repeat = keyEvent.repeat != 0;
    event.altDown = (keyEvent.keysym.mod & KMOD_ALT) != 0;
    pending_.push_back(event);
    // Text input carries no control characters, yet the text entries edit and submit on them as on
    // a typed character: Backspace, Tab, Enter and Escape follow their key press as text too (not with
    // Ctrl or Alt held, which make no text).
    if (event.kind == EventKind::KeyDown && !HoldsCommandModifier(keyEvent.keysym.mod) &&
        (key.virtualKey == vk::Back || key.virtualKey == vk::Tab || key.virtualKey == vk::Return ||
         key.virtualKey == vk::Escape)) {
        Event text = MakeEvent(EventKind::Text);
        text.text = static_cast<char16_t>(key.virtualKey);
        pending_.push_back(text);
    }
}

void SdlDisplay::TranslateText(const char* utf8) {
    const std::u16string text = Utf8ToUtf16(utf8);
    if (std::exchange(textAwaited_, false) && !PressTypesText(pressAwaitingText_, text)) {
        return;
    }
    for (const char16_t unit : text) {
        Event event = MakeEvent(EventKind::Text);
        event.text = unit;
        pending_.push_back(event);
    }
}

void SdlDisplay::Translate(const SDL_Event& sdlEvent) {
    if (IsPostedEvent(sdlEvent)) {
        auto* posted = static_cast<Event*>(sdlEvent.user.data1);
        pending_.push_back(*posted);
        delete posted;
        return;
    }
    switch (sdlEvent.type) {
    case SDL_QUIT:
        pending_.push_back(MakeEvent(EventKind::CloseRequested));
        break;
    case SDL_WINDOWEVENT:
        TranslateWindowEvent(sdlEvent.window);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        Event event =
            MakeEvent(sdlEvent.type == SDL_MOUSEBUTTONDOWN ? EventKind::ButtonDown : EventKind::ButtonUp);
        switch (sdlEvent.button.button) {
        case SDL_BUTTON_LEFT:
            event.button = MouseButton::Left;
            break;
        case SDL_BUTTON_RIGHT:
            event.button = MouseButton::Right;
            break;
        case SDL_BUTTON_MIDDLE:
            event.button = MouseButton::Middle;
            break;
        default:
            return;
        }
        event.x = sdlEvent.button.x;
        event.y = sdlEvent.button.y;
        pending_.push_back(event);
        break;
    }
    case SDL_MOUSEMOTION: {
        Event event = MakeEvent(EventKind::PointerMove);
        event.x = sdlEvent.motion.x;
        event.y = sdlEvent.motion.y;
        pending_.push_back(event);
        break;
    }
    case SDL_MOUSEWHEEL: {
        const int32_t steps =
            sdlEvent.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -sdlEvent.wheel.y : sdlEvent.wheel.y;
        if (steps == 0) {
            break;
        }
        Event event = MakeEvent(EventKind::Wheel);
        event.wheel = steps;
        SDL_GetMouseState(&event.x, &event.y);
        pending_.push_back(event);
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        TranslateKey(sdlEvent.key);
        break;
    case SDL_TEXTINPUT:
        TranslateText(sdlEvent.text.text);
        break;
    default:
        break;
    }
}

bool SdlDisplay::TakePending(Event& event) {
    if (pending_.empty()) {
        return false;
    }
    event = pending_.front();
    pending_.pop_front();
    return true;
}

bool SdlDisplay::PollEvent(Event& event) {
    if (TakePending(event)) {
        return true;
    }
    if (!videoStarted_) {
        return false;
    }
    SDL_Event sdlEvent;
    while (SDL_PollEvent(&sdlEvent) == 1) {
        Translate(sdlEvent);
        if (TakePending(event)) {
            return true;
        }
    }
    return false;
}

bool SdlDisplay::WaitEvent(Event& event, int32_t timeoutMs) {
    return WaitEventOrSocketInput(event, timeoutMs, {});
}

// SDL's own wait is left for drivers without a connection to watch. On X11 it asks SDL_PushEvent, which
// our other threads call, to wake it with an event sent to the window, and a window destroyed just
// after such a wait can still be that event's target: the X server refuses it (BadWindow) and the X
// library ends the program.
bool SdlDisplay::WaitSdlEvent(Event& event, int32_t timeoutMs) {
    if (PollEvent(event)) {
        return true;
    }
    if (timeoutMs <= 0 || !videoStarted_) {
        return false;
    }
    const uint32_t deadline = SDL_GetTicks() + static_cast<uint32_t>(timeoutMs);
    for (;;) {
        const auto remaining = static_cast<int32_t>(deadline - SDL_GetTicks());
        SDL_Event sdlEvent;
        if (remaining <= 0 || SDL_WaitEventTimeout(&sdlEvent, remaining) != 1) {
            return false;
        }
        Translate(sdlEvent);
        if (TakePending(event)) {
            return true;
        }
    }
}

void SdlDisplay::DrainWakeSignal() {
    uint64_t count = 0;
    // Nothing to read (EAGAIN) only means that nothing was posted.
    [[maybe_unused]] const ssize_t drained = read(wakeFd_, &count, sizeof count);
}

// SDL reads every queued X event when it is polled, so once PollEvent finds nothing the connection's
// descriptor becomes readable exactly when the X server sends something new.
bool SdlDisplay::WaitEventOrSocketInput(Event& event, int32_t timeoutMs,
                                        std::span<const SocketHandle> sockets) {
    if (windowSystemFd_ < 0 || wakeFd_ < 0) {
        return sockets.empty() ? WaitSdlEvent(event, timeoutMs)
                               : Display::WaitEventOrSocketInput(event, timeoutMs, sockets);
    }
    if (PollEvent(event)) {
        return true;
    }
    if (timeoutMs <= 0) {
        return false;
    }
    std::vector<pollfd> watched{{windowSystemFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    for (const SocketHandle socket : sockets) {
        if (socket != NoSocket) {
            watched.push_back({socket, POLLIN, 0});
        }
    }
    poll(watched.data(), watched.size(), timeoutMs);
    DrainWakeSignal();
    return PollEvent(event);
}

void SdlDisplay::PostEvent(const Event& event) {
    const uint32_t type = PostedEventType();
    if (!videoStarted_ || type == static_cast<uint32_t>(-1)) {
        return;
    }
    SDL_Event sdlEvent{};
    sdlEvent.type = type;
    sdlEvent.user.data1 = new Event(event);
    if (SDL_PushEvent(&sdlEvent) != 1) {
        delete static_cast<Event*>(sdlEvent.user.data1);
        return;
    }
    if (wakeFd_ >= 0) {
        const uint64_t one = 1;
        // A full counter (EAGAIN) has a wake-up signalled already.
        [[maybe_unused]] const ssize_t signalled = write(wakeFd_, &one, sizeof one);
    }
}

std::unique_ptr<Display> CreateSdlDisplay() {
    auto display = std::make_unique<SdlDisplay>();
    if (!display->IsUsable()) {
        return nullptr;
    }
    return display;
}

bool SdlVideoDriverAvailable(std::string_view name) {
    const int count = SDL_GetNumVideoDrivers();
    for (int index = 0; index < count; ++index) {
        const char* driver = SDL_GetVideoDriver(index);
        if (driver != nullptr && name == driver) {
            return true;
        }
    }
    return false;
}

} // namespace platform
