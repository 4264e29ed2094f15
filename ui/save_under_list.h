#pragma once

#include "gfx/bitmap16_view.h"

#include <vector>

// The world pixels that top-level gumps covered in this frame, put back after the present: the
// screen buffer's pixels under a gump and their copy in the save buffer.
struct SaveUnderEntry {
    Bitmap16View screen;
    Bitmap16View saved;
};
std::vector<SaveUnderEntry>& SaveUnderList();
