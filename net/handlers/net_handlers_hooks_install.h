#pragma once

// Points the hooks that the floors below declare at the packet handlers.
void InstallNetHandlersHooks();
// The same for the services that are still stubs (net/handlers/stubs.cpp).
void InstallNetHandlersStubs();
