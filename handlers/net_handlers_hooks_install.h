#pragma once

// Points the hooks that the floors below declare at the packet handlers.
void InstallNetHandlersHooks();
