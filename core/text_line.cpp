/*
 * Reads a line byte by byte into a context-held buffer that each call clears and refills.
 */
#include "core/text_line.h"

#include "core/hook_tables.h"

#include <array>

namespace {

struct LastTextLine {
    std::array<char, 256> line{};
};

} // namespace

const char* ReadTextLine(std::FILE* file) {
    std::array<char, 256>& line = ContextObject<LastTextLine>().line;
    line.fill(0);
    if (file == nullptr || std::feof(file) || std::ferror(file)) {
        return line.data();
    }
    size_t stored = 0;
    int byte = std::fgetc(file);
    for (; byte != EOF && byte != '\r' && byte != '\n'; byte = std::fgetc(file)) {
        if (stored < line.size()) {
            line[stored++] = static_cast<char>(byte);
        }
    }
    if (byte != EOF) {
        const int pairedEnd = byte == '\r' ? '\n' : '\r';
        const int next = std::fgetc(file);
        // Only the opposite end character is swallowed as a pair; anything else belongs to the
        // next line and is put back.
        if (next != EOF && next != pairedEnd) {
            std::ungetc(next, file);
        }
    }
    // Up to 256 bytes were stored; clearing the last two leaves 254 and a terminator.
    line[254] = 0;
    line[255] = 0;
    return line.data();
}
