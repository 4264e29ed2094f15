#pragma once

// Points the hooks that the floors below declare at the services of the world model.
void InstallWorldHooks();
// Points them at the stubs of the services not written yet (world/stubs.cpp).
void InstallWorldStubs();
