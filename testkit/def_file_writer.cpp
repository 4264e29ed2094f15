/*
 * Formats lines of conversion tables and joins them into a file's text.
 */
#include "testkit/def_file_writer.h"

namespace testkit {

std::string DefDefinition(int32_t id, const std::vector<int32_t>& replacements, int32_t value) {
    std::string line = std::to_string(id) + " {";
    for (size_t i = 0; i < replacements.size(); ++i) {
        // Id 5 with replacements 7 and 9 and value 0 gives "5 {7, 9} 0"; no replacements give "5
        // {} 0".
        line += (i == 0 ? "" : ", ") + std::to_string(replacements[i]);
    }
    return line + "} " + std::to_string(value);
}

std::string DefFileText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

} // namespace testkit
