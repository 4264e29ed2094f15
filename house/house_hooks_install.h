#pragma once

// Points the hooks that the floors below declare at the services of the house designer.
void InstallHouseHooks();
// Points them at the stubs of the services not written yet (house/stubs.cpp).
void InstallHouseStubs();
