#pragma once

#include "core/wide_string.h"

#include <vector>

// The strings of a named table in the user's language (loaded on first use, kept until the
// localisation ends or the table is reloaded); null when there is none.
const std::vector<WideString>* GetStringTable(const char* name);
