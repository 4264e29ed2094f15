/*
 * Shares mouse handling and two-picture drawing among windows. DragMove and IdleClickTimer work on
 * one GumpClickState, and whichever acts first ends the pending click; the press fields must be
 * filled before either is called. PaintArtLayer prepares the pictures that DrawTwoPictureWindow
 * later shows.
 */
#include "windows/desktop/window_slots.h"

#include "core/ticks.h"
#include "display/cursor.h"
#include "gfx/span_painters.h"
#include "platform/display.h"
#include "platform/events.h"
#include "resources/gump_art.h"
#include "ui/mouse_capture.h"

#include <algorithm>

#include <cstdlib>

namespace GumpSlots {

void CloseOnRightRelease(Gump& window) {
    ReleaseMouseCapture(&window);
    window.Close();
}

void IdleClickTimer(GumpClickState& click) {
    if (!click.clickPending ||
        ElapsedTicks(CurrentTick(), click.pressTime) <= platform::TheDisplay().DoubleClickTimeMs()) {
        return;
    }
    click.clickPending = false;
    // Both the flag and the real button must say held, so a stale flag alone starts no drag.
    if (click.pressed && platform::TheDisplay().IsKeyDown(platform::vk::LeftButton)) {
        click.dragging = true;
    }
}

// Each axis counts alone: from a press at x 10, 14 is still a click and 15 a drag.
bool MovedPastDragThreshold(const GumpClickState& click, int32_t x, int32_t y) {
    return std::abs(x - click.pressX) > 4 || std::abs(y - click.pressY) > 4;
}

void DragMove(Gump& window, GumpClickState& click, int32_t x, int32_t y) {
    RestoreDefaultCursor(0);
    if (!click.pressed) {
        return;
    }
    if (click.clickPending && MovedPastDragThreshold(click, x, y)) {
        click.dragging = true;
        click.clickPending = false;
    }
    // Window coordinates make the difference the step still to go: pressed at x 10 and now at 13,
    // the window moves 3 right, which puts the press point back under the pointer.
    window.MoveBy(x - click.pressX, y - click.pressY, true);
}

} // namespace GumpSlots

namespace GumpSlots {

void DrawTwoPictureWindow(Gump& window, Painter& painter) {
    if (!window.IsMinimised()) {
        // The qualified name calls the base drawing directly; a virtual call could lead back here
        // from the window's own Draw.
        window.Gump::Draw(painter);
        return;
    }
    const Image16* picture = window.LayerPicture(1);
    if (!window.IsVisible() || picture == nullptr) {
        return;
    }
    const Rect screen = window.ScreenRect();
    // The smaller of window and picture keeps the copied area inside the picture.
    const int32_t width = std::min<int32_t>(window.ShownWidth(), picture->width);
    const int32_t height = std::min<int32_t>(window.ShownHeight(), picture->height);
    painter.DrawBitmap(Blit_CopyKeyed, picture->View().Area({0, 0, width, height}), screen.left, screen.top);
}

bool HitTestTwoPictureWindow(const Gump& window, int32_t x, int32_t y) {
    return !window.IsHitTestDisabled() && x >= 0 && y >= 0 && x < window.ShownWidth() &&
           y < window.ShownHeight();
}

bool PaintArtLayer(Gump& window, int32_t layer, int32_t art) {
    Image16* picture = window.CreateLayerPicture(layer);
    if (picture == nullptr) {
        return false;
    }
    Painter painter(picture->View());
    DrawGumpArt(painter, Blit_CopyKeyed, art, 0, 0);
    return true;
}

} // namespace GumpSlots
