#pragma once

#include <array>
#include <cstdint>

// The grey pixel of every 5-5-5 pixel value, weighted towards red: entry 0 stays 0, so a grey
// picture keeps its transparent pixels. Built in 5-5-5 whatever the display uses, since everything
// drawn into the world view is 5-5-5 until its lighting pass.
extern const std::array<uint16_t, 32768> GreyRamp;
