#pragma once

// Points the hooks that the floors below declare at the world model's services.
void InstallWorldHooks();
