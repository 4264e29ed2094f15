#pragma once

#include <cstdint>

// A newer property revision announced by the server: in the single-click display mode the cached
// list is only dropped (fetched again when the object is clicked), in every other mode it is asked
// for at once.
void ApplyPropertyRevision(uint32_t serial, uint32_t revision);
