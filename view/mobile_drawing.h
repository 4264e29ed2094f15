#pragma once

#include "gfx/geometry.h"
#include "gfx/painter.h"

class Corpse;
class Mobile;

// Mobiles and corpses drawn with what they wear and ride.

// Set while an owner draws for one of its slices: then its picture is not cut at its reference
// row, the slice's band cuts it instead.
struct SliceDrawingState {
    bool drawingSlice = false;
};
SliceDrawingState& TheSliceDrawing();

// Both draw through the painter, cut to the clip (view pixels) as well.
void DrawMobile(Painter& painter, Mobile& mobile, const Rect& clip);
void DrawCorpse(Painter& painter, Corpse& corpse, const Rect& clip);
