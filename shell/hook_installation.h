#pragma once

// Fills every hook that a lower floor declares with the services of the floors above it. Runs
// first at start-up; tests that drive the whole program call it too.
void InstallHooks();
