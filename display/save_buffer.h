#pragma once

#include <cstdint>
#include <vector>

// The compositor's copy of the world pixels under the windows, the size of the screen buffer.
std::vector<uint16_t>& SaveBuffer();
