#include "platform/display.h"

#include "platform/headless/headless_display.h"
#include "platform/instance_marker.h"
#include "platform/utf_text.h"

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
    InstalledDisplay() = std::move(display);
}

std::string MainWindowMarkerName(std::u16string_view title) {
    return "window-" + Utf16ToUtf8(title);
}

bool MainWindowExists(std::u16string_view title) {
    return InstanceMarker::IsTaken(MainWindowMarkerName(title));
}

} // namespace platform
