#pragma once

#include "ui/gump.h"
#include "ui/gump_hit_test.h"
#include "ui/mouse_capture.h"

#include <cstdint>

// Starts dragging a desktop icon out of a window from a press at (x, y) in the window: the icon of
// that kind already on the desktop that matches is brought to front, otherwise make(x, y) makes one
// under the pointer (screen pixels); the icon then takes the mouse as if it had been pressed there.
template <class Icon, class Matches, class Make>
void DragIconOutOf(Gump& window, int32_t x, int32_t y, Matches matches, Make make) {
    Gump* icon = nullptr;
    for (Gump* gump : GumpsFrontToBack()) {
        if (auto* candidate = gump_cast<Icon>(gump); candidate != nullptr && matches(*candidate)) {
            icon = candidate;
            icon->BringToFront(false);
            break;
        }
    }
    int32_t screenX = x, screenY = y;
    window.LocalToScreen(screenX, screenY);
    if (icon == nullptr) {
        icon = make(screenX - 20, screenY - 20);
        icon->Link(nullptr);
    }
    int32_t localX = screenX, localY = screenY;
    icon->ScreenToLocal(localX, localY);
    SetMouseCapture(icon);
    icon->OnLButtonDown(localX, localY);
}
