#pragma once

// Audio services the game tick calls.
void UpdateMusicFade();
bool IsMoviePlaying();
