#pragma once

#include <string_view>

// Case-blind comparisons of 8-bit texts in which only the letters A-Z and a-z fold.
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
