#pragma once

#include <cstdint>

// Graphics the censor options hide (flesh) or recolour (blood).
bool IsFleshGraphic(int32_t graphic);
bool IsBloodGraphic(int32_t graphic);
