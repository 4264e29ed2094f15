#pragma once

#include "core/event.h"

// The animation clock stepped: the world steps its animated objects.
struct AnimationSteppedEvent : Event<> {};
AnimationSteppedEvent& AnimationStepped();
