#pragma once

// Points the hooks that the floors below declare at the services of settings.
void InstallSettingsHooks();
