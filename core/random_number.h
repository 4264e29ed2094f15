#pragma once

// A random number from 0 to n - 1; n must be at least 1.
int RandomBelow(int n);
