#pragma once

// Fills the hooks through which lower floors reach the house designer.
void InstallHouseHooks();
// The stand-ins for the house designer services that are not built yet.
void InstallHouseStubs();
