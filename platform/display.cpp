/*
 * Keeps the process's one display and the behaviour that needs no particular backend. The display
 * lives in a function-local static, filled with a headless one when TheDisplay finds it empty.
 */
#include "platform/display.h"

#include "platform/headless/headless_display.h"
#include "platform/instance_marker.h"
#include "platform/settings_store.h"
#include "platform/utf_text.h"

#include <algorithm>
#include <charconv>

namespace platform {

namespace {

std::unique_ptr<Display>& InstalledDisplay() {
    static std::unique_ptr<Display> display;
    return display;
}

} // namespace

Display& TheDisplay() {
    auto& display = InstalledDisplay();
    if (!display) {
        display = std::make_unique<HeadlessDisplay>();
    }
    return *display;
}

void InstallDisplay(std::unique_ptr<Display> display) {
    // The previous display is destroyed here, so a reference taken from TheDisplay earlier must
    // not be used afterwards.
    InstalledDisplay() = std::move(display);
}

bool Display::WaitEventOrSocketInput(Event& event, int32_t timeoutMs, std::span<const SocketHandle> sockets) {
    constexpr int32_t SocketPollSliceMs = 4;
    // With a socket given, a timeout of 100 becomes 4 and one of 0 stays 0.
    return WaitEvent(event, sockets.empty() ? timeoutMs : std::min(timeoutMs, SocketPollSliceMs));
}

uint32_t DesktopDoubleClickTimeMs() {
    constexpr uint32_t Default = 500;
    const std::optional<std::string> text = TheSettingsStore().Read("Mouse", "DoubleClickTime");
    if (!text) {
        return Default;
    }
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    // The whole text must be a number: "500ms" gives the default, while "50" parses and is raised
    // to 100.
    if (error != std::errc{} || end != text->data() + text->size()) {
        return Default;
    }
    return std::clamp<uint32_t>(value, 100, 5000);
}

std::string MainWindowMarkerName(std::u16string_view title) {
    return "window-" + Utf16ToUtf8(title);
}

bool MainWindowExists(std::u16string_view title) {
    return InstanceMarker::IsTaken(MainWindowMarkerName(title));
}

} // namespace platform
