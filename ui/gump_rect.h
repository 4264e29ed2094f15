#pragma once

#include "gfx/geometry.h"

// The window list's older name for a screen rectangle.
using GumpRect = Rect;
