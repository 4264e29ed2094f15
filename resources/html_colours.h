#pragma once

#include <cstdint>

// Colour texts of the HTML layout, as RGB555; -1 for a text that names no colour.
int32_t HtmlColorNameToRgb555(const char* text);
int32_t ParseHtmlColor(const char* text);
