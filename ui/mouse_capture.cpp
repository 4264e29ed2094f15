/*
 * Keeps the capture as a weak reference in the window list state, so a window that is gone reads
 * as null.
 */
#include "ui/mouse_capture.h"

#include "ui/gump.h"
#include "ui/window_list_state.h"

void SetMouseCapture(Gump* gump) {
    TheWindowList().MouseCapture = IsValidObject(gump) ? gump : nullptr;
}

void ReleaseMouseCapture(Gump* gump) {
    Weak<Gump>& capture = TheWindowList().MouseCapture;
    // A late release by a former holder leaves the current capture alone.
    if (gump != nullptr && capture.Get() == gump) {
        capture.Reset();
    }
}

Gump* MouseCaptureGump() {
    Weak<Gump>& capture = TheWindowList().MouseCapture;
    Gump* gump = capture.Get();
    if (gump == nullptr) {
        capture.Reset();
    }
    return gump;
}
