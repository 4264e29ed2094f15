/*
 * Between Press and Release, each Drag moves the dialog by the pointer's distance from the press
 * point, which stays as first recorded.
 */
#include "ui/dialog_drag.h"

#include "ui/gump.h"
#include "ui/mouse_capture.h"

void DialogDrag::Press(Gump& dialog, int32_t x, int32_t y) {
    dialog.BringToFront(false);
    held_ = true;
    pressX_ = x;
    pressY_ = y;
}

void DialogDrag::Drag(Gump& dialog, int32_t x, int32_t y) const {
    if (held_) {
        dialog.MoveBy(x - pressX_, y - pressY_, true);
    }
}

void DialogDrag::Release(Gump& dialog) {
    held_ = false;
    ReleaseMouseCapture(&dialog);
}
