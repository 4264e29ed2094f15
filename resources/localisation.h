#pragma once

// Start-up: the language list, the user language, the localised strings, the preloaded string
// tables and the localised skill names. Runs once; ShutdownLocalisation frees it all.
void InitLocalisation();
void InitLocalTranslation();
void ShutdownLocalisation();

// Loads "cliloc.enu" and the user language's file, the preloaded tables and the skill names.
void LoadLocalisedTexts();
