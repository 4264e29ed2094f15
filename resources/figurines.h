#pragma once

#include <cstdint>

// The item graphic of the figurine that shows a creature body, 0 when it has none. Add 0x4000 to
// draw it as static art.
int32_t BodyToFigurineGraphic(int32_t body);
