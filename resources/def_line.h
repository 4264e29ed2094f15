#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// One definition of a conversion table: "id {r1, r2, ...} value", then only blanks up to the end
// of the line or a "#".
struct DefLine {
    uint16_t id = 0;
    std::vector<uint16_t> replacements;
    int32_t value = 0;
};

// The definition a line holds; nothing for blank lines, remarks, lines without "{", lines with
// anything after the value, numbers out of range and empty replacement lists.
std::optional<DefLine> ParseDefLine(std::string_view line);
