#pragma once

// Points the hooks that the floors below declare at the window framework's services.
void InstallUiHooks();
