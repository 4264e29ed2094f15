#include "display/game_area.h"

GameAreaDimensions GameAreaSize;
GameAreaPosition GameAreaOffset;
