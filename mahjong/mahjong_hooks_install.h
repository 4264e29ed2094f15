#pragma once

// Fills the hooks through which lower floors reach the mahjong table.
void InstallMahjongHooks();
