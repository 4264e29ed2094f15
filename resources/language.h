#pragma once

// The user language's three-letter code.
const char* GetLanguageCode();
