/*
 * Turns topic lines into index text in the order given, without sorting or checking ids. An
 * unlisted topic 7 with title 1, keywords 2, body 3 and related 9 becomes "@7", 1, 2, 3, 9, parted
 * by tabs.
 */
#include "testkit/help_index_writer.h"

namespace testkit {

std::string EncodeHelpIndex(const std::vector<HelpIndexLine>& lines) {
    std::string text = "# id\ttitle\tkeywords\tbody\trelated...\n";
    for (const HelpIndexLine& line : lines) {
        text += (line.listed ? "" : "@") + std::to_string(line.id) + "\t" + std::to_string(line.title) +
                "\t" + std::to_string(line.keywords) + "\t" + std::to_string(line.body);
        for (const int32_t related : line.related) {
            text += "\t" + std::to_string(related);
        }
        text += "\n";
    }
    return text;
}

} // namespace testkit
