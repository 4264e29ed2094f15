#pragma once

// True when the name breaks the naming rules: letters and single separators only, no reserved
// prefix and no reserved or offensive whole word. Character creation and renaming both ask it.
bool IsCharacterNameInvalid(const char* name);

// Blank, apostrophe, hyphen and full stop.
bool IsNameSeparator(char c);
// True for every character but the letters A to Z and a to z and the separators.
bool IsInvalidNameChar(char c);
