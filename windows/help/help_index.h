#pragma once

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

// One topic of the help index: the localised strings of its title, search keywords and page text,
// whether the index page lists it, and the ids of its related topics in file order.
struct HelpTopic {
    uint32_t title = 0;
    uint32_t keywords = 0;
    uint32_t body = 0;
    bool listed = true;
    std::vector<int32_t> related;
};
using HelpTopicMap = std::map<int32_t, HelpTopic>;

// What reading "helpindx.dat" left out.
struct HelpIndexReport {
    // Physical lines longer than a line may be, dropped whole.
    int32_t overlongLines = 0;
    // Lines without a nonzero id, title, keywords and body number.
    int32_t incompleteLines = 0;
    // Related ids that name no topic of the file, dropped from their lists.
    int32_t unknownRelated = 0;
};

// The longest line the index reads, without its line feed.
inline constexpr size_t MaxHelpIndexLine = 510;

// Reads the index text: "#" lines are comments; "@" before a line keeps its topic off the index
// page; fields are separated by runs of TABs and read as decimal numbers: id, title, keywords, body,
// then related ids. A later line for an id replaces the earlier one.
HelpTopicMap ParseHelpIndex(std::string_view text, HelpIndexReport* report = nullptr);
