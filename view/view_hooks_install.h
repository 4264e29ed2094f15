#pragma once

// Points the hooks that the floors below declare at the services of the world view.
void InstallViewHooks();
// Points them at the stubs of the services not written yet (view/stubs.cpp).
void InstallViewStubs();
