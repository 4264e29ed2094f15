#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// Calls back with each line of an 8-bit text; lines end at CR, LF, CR LF or LF CR, and a line
// longer than maxLength is cut there.
void ForEachTextLine(std::string_view text, size_t maxLength,
                     const std::function<void(std::string_view)>& visit);
