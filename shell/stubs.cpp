// Services of this subsystem whose own code is not written yet.
#include "display/cursor.h"
#include "display/display_backend.h"
#include "shell/mouse_input.h"
#include "gfx/pixel_format.h"
#include "core/stub_trace.h"

void ResetPixelFormatTo555() {}

#include "shell/current_facet.h"

int32_t CurrentFacet = 0;
