#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testkit {

// One line of "helpindx.dat": id, title, keywords and body string numbers, then related ids; an
// unlisted topic's line begins with "@".
struct HelpIndexLine {
    int32_t id = 0;
    uint32_t title = 0, keywords = 0, body = 0;
    bool listed = true;
    std::vector<int32_t> related;
};

// The index text: a comment line, then one TAB-separated line per topic.
std::string EncodeHelpIndex(const std::vector<HelpIndexLine>& lines);

} // namespace testkit
