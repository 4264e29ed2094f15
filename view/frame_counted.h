#pragma once

#include "core/event.h"

#include <cstdint>

// A frame was drawn while the frame counter is on: the speech line shows the count again, in the
// speech hue and font.
struct FrameCountedEvent : Event<uint16_t, uint16_t> {};
FrameCountedEvent& FrameCounted();
