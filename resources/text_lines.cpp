/*
 * Splits a text into lines without copying it and hands them to a callback; a line end at the very
 * end adds no empty line.
 */
#include "resources/text_lines.h"

void ForEachTextLine(std::string_view text, size_t maxLength,
                     const std::function<void(std::string_view)>& visit) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view line = text.substr(start, end - start);
        visit(line.substr(0, maxLength));
        start = end;
        if (start < text.size()) {
            const char first = text[start++];
            const char pair = first == '\r' ? '\n' : '\r';
            // Only the opposite character pairs up, so LF LF ends two lines, the second one empty.
            if (start < text.size() && text[start] == pair) {
                ++start;
            }
        }
    }
}
