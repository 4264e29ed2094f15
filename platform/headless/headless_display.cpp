/*
 * Stands in for a window and screen by recording what it is given in plain fields: the last frame,
 * message boxes, menus, the clipboard and held keys. Events pass through a queue guarded by a
 * mutex; PostEvent fills it and wakes a waiting WaitEvent, while PollEvent takes the oldest event
 * without waiting.
 */
#include "platform/headless/headless_display.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace platform {

bool HeadlessDisplay::CreateMainWindow(std::u16string_view newTitle, Size size, bool newResizable) {
    // A second window is refused until DestroyMainWindow has run, and the first keeps its title
    // and size.
    if (windowOpen) {
        return false;
    }
    title = newTitle;
    clientSize = size;
    resizable = newResizable;
    windowOpen = true;
    // Held only as well as the marker folder allows: a window without it still works.
    windowMarker_.Acquire(MainWindowMarkerName(newTitle));
    return true;
}

void HeadlessDisplay::DestroyMainWindow() {
    if (!windowOpen) {
        return;
    }
    windowOpen = false;
    fullScreen = false;
    windowMarker_.Release();
}

bool HeadlessDisplay::EnterFullScreen(Size) {
    if (failFullScreen) {
        return false;
    }
    fullScreen = true;
    return true;
}

void HeadlessDisplay::Present(const ConstBitmap16View& frame, std::span<const Rect>) {
    // Unusable frames count too; they clear the stored picture instead of leaving the previous
    // one.
    ++presentCount;
    lastFrameLayout = frame.layout;
    if (frame.pixels == nullptr || frame.width <= 0 || frame.height <= 0 || frame.stride < frame.width) {
        lastFrame.clear();
        lastFrameSize = {};
        return;
    }
    const auto width = static_cast<size_t>(frame.width);
    const auto height = static_cast<size_t>(frame.height);
    const auto stride = static_cast<size_t>(frame.stride);
    lastFrame.resize(width * height);
    for (size_t row = 0; row < height; ++row) {
        // The copy is packed without the stride's padding: with width 3 and stride 5, row 2 is
        // read from pixel 10 and stored at 6. The dirty rectangles are ignored, so the whole frame
        // is kept.
        std::copy_n(frame.pixels + row * stride, width,
                    lastFrame.begin() + static_cast<ptrdiff_t>(row * width));
    }
    lastFrameSize = {frame.width, frame.height};
}

bool HeadlessDisplay::IsKeyDown(uint32_t virtualKey) const {
    return std::find(keysDown_.begin(), keysDown_.end(), virtualKey) != keysDown_.end();
}

void HeadlessDisplay::SetKeyDown(uint32_t virtualKey, bool down) {
    // A key is listed at most once, however often it is pressed, so a single erase releases it.
    const auto found = std::find(keysDown_.begin(), keysDown_.end(), virtualKey);
    if (down && found == keysDown_.end()) {
        keysDown_.push_back(virtualKey);
    } else if (!down && found != keysDown_.end()) {
        keysDown_.erase(found);
    }
}

bool HeadlessDisplay::SetClipboardText(std::u16string_view text) {
    clipboard = std::u16string(text);
    return true;
}

void HeadlessDisplay::ShowMessageBox(std::string_view text, std::string_view caption, MessageBoxIcon icon) {
    messageBoxes.push_back({std::string(text), std::string(caption), icon});
    // No screen, as for the real display without one: the words reach whoever started us.
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(caption.size()), caption.data(),
                 static_cast<int>(text.size()), text.data());
}

int32_t HeadlessDisplay::ShowPopupMenu(std::span<const PopupMenuEntry> entries) {
    popupMenus.emplace_back(entries.begin(), entries.end());
    // The preset choice is returned without checking that it belongs to one of the entries.
    return popupMenuChoice;
}

bool HeadlessDisplay::PollEvent(Event& event) {
    std::lock_guard lock(queueMutex_);
    if (queue_.empty()) {
        return false;
    }
    event = queue_.front();
    queue_.pop_front();
    return true;
}

bool HeadlessDisplay::WaitEvent(Event& event, int32_t timeoutMs) {
    std::unique_lock lock(queueMutex_);
    if (timeoutMs > 0) {
        // The wait releases the mutex so PostEvent can get in, and the predicate keeps a spurious
        // wake-up from ending it early. A zero or negative timeout skips the wait.
        queueFilled_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return !queue_.empty(); });
    }
    if (queue_.empty()) {
        return false;
    }
    event = queue_.front();
    queue_.pop_front();
    return true;
}

void HeadlessDisplay::PostEvent(const Event& event) {
    {
        std::lock_guard lock(queueMutex_);
        queue_.push_back(event);
    }
    // Notifying after the lock is released lets the woken thread take the mutex without waiting
    // for this one.
    queueFilled_.notify_one();
}

} // namespace platform
