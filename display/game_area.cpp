#include "display/game_area.h"

Size GameAreaSize{640, 480};
Point GameAreaOffset;
