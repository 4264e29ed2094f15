// The reference for the real program's idle cost: a window of the game's size on the same display
// layer, woken as often as the program's game step, drawing and presenting nothing. What it takes is
// what any window costs on this machine and X server.
#include "platform/display.h"

#include <cstdio>
#include <memory>

namespace {

constexpr platform::Size GameWindow{640, 480};
constexpr int32_t GameStepMs = 50;

} // namespace

int main() {
    std::unique_ptr<platform::Display> display = platform::CreateSdlDisplay();
    if (display == nullptr || !display->CreateMainWindow(u"Bare window", GameWindow, false)) {
        std::fprintf(stderr, "no window could be opened\n");
        return 1;
    }
    // Beside the program's window, which a display without a window manager opens at the top left.
    display->SetWindowPosition({GameWindow.width, 0});
    platform::Event event;
    for (;;) {
        if (display->WaitEvent(event, GameStepMs) && event.kind == platform::EventKind::CloseRequested) {
            break;
        }
    }
    display->DestroyMainWindow();
    return 0;
}
