#pragma once

// Points the hooks that the floors below declare at the services of the house designer.
void InstallHouseHooks();
