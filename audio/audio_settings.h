#pragma once

#include "audio/movie_player.h"

// Audio services the game tick calls.
void UpdateMusicFade();
