#pragma once

#include "platform/bitmap16_view.h"

// The platform's picture views are the whole program's: a frame is presented as the view it was
// drawn through.
using platform::BasicBitmap16View;
using platform::Bitmap16View;
using platform::ConstBitmap16View;
using platform::CopyPixels;
