#pragma once

// Whether the text wrapper may break a line between two adjacent units. Outside Chinese, Japanese and
// Korean text lines break only after blanks; inside it they break anywhere except before closing or after
// opening punctuation.
bool CanBreakLineBetween(char16_t prev, char16_t next);
