#pragma once

#include "platform/geometry.h"

// The platform's geometry is the whole program's: the same Point, Size and Rect on both sides of the
// platform's door.
using platform::Intersect;
using platform::Point;
using platform::Rect;
using platform::Size;
