#pragma once

// Fills the hooks through which lower floors reach the mahjong table.
void InstallMahjongHooks();
// The stand-ins for the mahjong services that are not built yet.
void InstallMahjongStubs();
