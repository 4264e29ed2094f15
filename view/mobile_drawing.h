#pragma once

#include "gfx/geometry.h"

class Corpse;
class Mobile;

// Mobiles and corpses drawn with what they wear and ride.

void DrawMobile(Mobile& mobile, const Rect& clip);
void DrawCorpse(Corpse& corpse, const Rect& clip);
