#pragma once

#include <cstdint>

// The facet (0 to 4) whose map the player is on, as the server last said.
extern int32_t CurrentFacet;
