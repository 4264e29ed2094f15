#pragma once

#include <string>
#include <string_view>
#include <vector>

// The lines of a settings text held in memory, with the line ends of ReadTextLine: CR, LF, CR LF or
// LF CR (LF LF ends two lines).
struct LineSpan {
    size_t start = 0;
    // Where the line's text ends and where its line end ends.
    size_t textEnd = 0;
    size_t end = 0;
};

std::vector<LineSpan> SplitLines(std::string_view bytes);

// A line's text as ReadTextLine gives it: at most 254 characters, ending at a NUL byte.
std::string LineText(std::string_view bytes, const LineSpan& line);

// The first token of a line, delimited by blanks, tabs, CR, LF, FF and "=", and the value after it,
// delimited only by tabs, CR, LF and FF unless other delimiters are given, so blanks belong to the value.
// Both are empty when absent.
struct KeyValue {
    std::string key;
    std::string value;
};
KeyValue SplitKeyValue(std::string_view line, std::string_view valueDelimiters = "\t\r\n\f");
