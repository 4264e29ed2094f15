#pragma once

#include "gfx/geometry.h"

#include <array>
#include <cstdint>

class Corpse;
class DynamicObject;
class Mobile;

// Which animation record and frame a body shows, the rectangle of mobiles and corpses with what
// they wear and ride, and their drawing.

// Resolves the record and frame of a body in a state; the action group is written back. Returns
// the body in the chosen animation file (0 for body 0).
int32_t ResolveMobileAnimation(int32_t body, int32_t direction, int32_t frameCounter, int32_t actionFrame,
                               int32_t& actionGroup, int32_t actionOffset, bool running, int32_t& recordId,
                               int32_t& frameIndex, const Mobile* mobile);
int32_t ResolveCorpseAnimation(int32_t body, int32_t direction, int32_t& recordId, int32_t& frameIndex);

void ComputeMobileBounds(Mobile& mobile);
// The rectangle of the mobile's mount by the mount table, centred on the mobile's reference point;
// false when it rides nothing.
bool GetMobileMountRect(const Mobile& mobile, Rect& rect);
void ComputeCorpseBounds(Corpse& corpse);
void DrawMobile(Mobile& mobile, const Rect& clip);
void DrawCorpse(Corpse& corpse, const Rect& clip);

// Whether the body, or a worn item or mount it shows, covers world pixel (x, y): the pixel test
// picking makes, resolved with the mobile's own state.
bool HitTestMobilePicture(const Mobile& mobile, int32_t x, int32_t y);
bool HitTestCorpsePicture(const Corpse& corpse, int32_t x, int32_t y);

// The mobile's reference point in world pixels, over which its overhead texts stack.
void GetMobileOverheadAnchor(const Mobile& mobile, int32_t& x, int32_t& y);
int32_t GetNotorietyHue(Mobile* mobile);
bool IsHairLayerItem(const DynamicObject& item);

// The layers in drawing order for a direction (0..7), position 0 being the mount.
const std::array<uint8_t, 25>& EquipmentDrawOrder(int32_t direction, bool alternate);
