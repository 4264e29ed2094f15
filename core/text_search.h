#pragma once

// Case-blind Boyer-Moore searches. Both return the index of the first occurrence of pattern in text, 0 for
// an empty pattern and -1 when there is none (or when either text is null). They keep no shared state.

// Folds both sides with FoldWideChar.
int FindWideTextNoCase(const char16_t* pattern, const char16_t* text);
// Folds both sides with the run-time tolower.
int FindTextNoCase(const char* pattern, const char* text);
