#pragma once

#include <cstdint>

// The body drawn for a mount item graphic; 200 for graphics the mapping does not list.
int32_t MountItemToBody(int32_t mountItem);
