#pragma once

// Lets the world model make spellbook items and the desktop's spell icons read the spell table.
void InstallSpellHooks();
