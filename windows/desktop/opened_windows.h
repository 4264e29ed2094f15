#pragma once

#include "ui/gump.h"
#include "windows/character/paperdoll_gump.h"
#include "windows/containers/container_gump.h"
#include "windows/containers/stack_gump.h"

#include <cstdint>

class WorldObject;

// Game windows that OpenGumpById makes. Only their construction is here so far; none of them
// links itself.

// Makes, opens and returns the options window, which sets TheOptionsGump.
Gump* OpenOptionsGump();
