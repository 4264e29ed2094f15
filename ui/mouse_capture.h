#pragma once

class Gump;

// One window at a time holds the mouse capture and receives the moves and releases.
// A window that fails the liveness test is dropped at once.
void SetMouseCapture(Gump* gump);
// Clears the capture when that window holds it.
void ReleaseMouseCapture(Gump* gump);
// The capture, dropped when its window is gone.
Gump* MouseCaptureGump();
