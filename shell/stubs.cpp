// Services of this subsystem whose own code is not written yet.
#include "core/stub_trace.h"
#include "display/cursor.h"
#include "display/display_backend.h"
#include "gfx/pixel_format.h"
#include "shell/mouse_input.h"

void ResetPixelFormatTo555() {}
