// Services of the mahjong table whose own code is not written yet.
#include "mahjong/mahjong_services.h"

void CloseMahjongTableOf(uint32_t) {}
