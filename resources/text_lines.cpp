#include "resources/text_lines.h"

#include <cstdio>
#include <string>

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
            if (start < text.size() && text[start] == pair) {
                ++start;
            }
        }
    }
}

std::string ReadTextFile(const std::string& path) {
    std::string text;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return text;
    }
    char buffer[4096];
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, read);
    }
    std::fclose(file);
    return text;
}
