#pragma once

#include <cstdint>

// What the game screen tells after each frame while the frame counter is on: the speech line shows
// the count again, in the speech hue and font. Chat fills this at start-up; empty, nothing is shown.
struct FrameCounterHooks {
    void (*frameCounted)(uint16_t hue, uint16_t font) = nullptr;
};
FrameCounterHooks& TheFrameCounterHooks();
