#pragma once

// Angles on the 256-step circle the view and the direction rules share.

// The angle in radians as a step of 256 to the full turn, truncated toward zero and not reduced:
// callers mask or reduce it themselves. The constant is the stored approximation of 1/pi the
// turning rules were tuned with, so pi/2 gives 64 and 2pi gives 256.
int RadiansToAngleIndex(float radians);

// The step from the first point to the second, 0 pointing up the screen (y grows downward); the
// result lies between -63 and 192.
int DirectionFromDelta(int x1, int y1, int x2, int y2);
