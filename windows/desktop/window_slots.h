#pragma once

#include "ui/gump.h"

#include <cstdint>

// The press a window is following: pressed flag, a pending single click, when and where the press
// began, and whether it became a drag.
struct GumpClickState {
    bool pressed = false;
    bool clickPending = false;
    uint32_t pressTime = 0;
    int32_t pressX = 0, pressY = 0;
    bool dragging = false;
};

// Slot bodies that many windows share.
namespace GumpSlots {

// Right-button release: lets go of the mouse and closes the window.
void CloseOnRightRelease(Gump& window);
// Idle: a pending click ends once the double-click time has passed since the press; a press still
// held by then becomes a drag.
void IdleClickTimer(GumpClickState& click);
// Drag: default cursor; a move of more than 4 pixels ends the pending click and marks a drag; while
// pressed the window follows the pointer, kept on screen. x and y are window coordinates.
void DragMove(Gump& window, GumpClickState& click, int32_t x, int32_t y);
// Whether the point has moved far enough from the press to turn it into a drag.
bool MovedPastDragThreshold(const GumpClickState& click, int32_t x, int32_t y);

} // namespace GumpSlots

namespace GumpSlots {

// A window of two pictures: layer 0 in its normal form and its children, or, minimised, layer 1 alone.
void DrawTwoPictureWindow(Gump& window, Painter& painter);
// Hit test of the shown picture's rectangle.
bool HitTestTwoPictureWindow(const Gump& window, int32_t x, int32_t y);
// Paints the art into a new picture of the layer, sized to the art; false when the art is missing.
bool PaintArtLayer(Gump& window, int32_t layer, int32_t art);

} // namespace GumpSlots
