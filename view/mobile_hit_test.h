#pragma once

#include <cstdint>

class Corpse;
class Mobile;

// Whether the body, or a worn item or mount it shows, covers world pixel (x, y): the pixel test
// picking makes, resolved with the mobile's own state.
bool HitTestMobilePicture(const Mobile& mobile, int32_t x, int32_t y);
bool HitTestCorpsePicture(const Corpse& corpse, int32_t x, int32_t y);
