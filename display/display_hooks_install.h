#pragma once

// Points the hooks that the floors below declare at the display's services.
void InstallDisplayHooks();
