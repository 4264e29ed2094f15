#pragma once

// Points the hooks that the floors below declare at the services of the window framework.
void InstallUiHooks();
// Points them at the stubs of the services not written yet (ui/stubs.cpp).
void InstallUiStubs();
