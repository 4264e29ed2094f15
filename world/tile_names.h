#pragma once

#include <cstdint>
#include <string>

// The name of a static tile with its article (unless plural) and its number markers resolved:
// "loa%ves/f%" reads "loaves" in plural and "loaf" in singular.
std::string GetTileName(int32_t graphic, bool plural);
