#pragma once

#include "gfx/geometry.h"

#include <cstdint>

class Corpse;
class Mobile;

// The rectangle of mobiles and corpses with what they wear and ride, and the points texts hang from.

void ComputeMobileBounds(Mobile& mobile);
void ComputeCorpseBounds(Corpse& corpse);
// The rectangle of the mobile's mount by the mount table, centred on the mobile's reference point;
// false when it rides nothing.
bool GetMobileMountRect(const Mobile& mobile, Rect& rect);
// The mobile's reference point in world pixels, over which its overhead texts stack.
void GetMobileOverheadAnchor(const Mobile& mobile, int32_t& x, int32_t& y);
