// Services of this subsystem whose own code is not written yet.
#include "shell/cursor.h"
#include "shell/display_backend.h"
#include "shell/mouse_input.h"
#include "shell/pixel_format.h"
#include "shell/stub_trace.h"

void ResetPixelFormatTo555() {}

#include "shell/current_facet.h"

int32_t CurrentFacet = 0;
