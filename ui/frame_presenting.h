#pragma once

#include "core/event.h"

// The window list is about to present a frame: the world view advances its animations once.
struct FramePresentingEvent : Event<> {};
FramePresentingEvent& FramePresenting();
