#pragma once

// True when the name breaks the naming rules: letters and single separators only, no reserved
// prefix and no reserved or offensive whole word. Character creation and renaming both ask it.
bool IsCharacterNameInvalid(const char* name);
