#pragma once

// Points the hooks that the floors below declare at the application's services.
void InstallShellHooks();
