#pragma once

// The see-through circle around the player.
namespace TransparencyCircle {
void SetRadius(int radius);
void SetCentre(int x, int y);
} // namespace TransparencyCircle
