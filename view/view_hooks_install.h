#pragma once

// Points the hooks that the floors below declare at the world view's services.
void InstallViewHooks();
// The same for the services that are still stubs (view/stubs.cpp).
void InstallViewStubs();
