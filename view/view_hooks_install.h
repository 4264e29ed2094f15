#pragma once

// Points the hooks that the lower floors declare at the world view.
void InstallViewHooks();
// The same for the parts of the world view not built yet, at their stand-ins in view/stubs.cpp.
void InstallViewStubs();
