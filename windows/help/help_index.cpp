/*
 * Turns the text of the help index, one topic per line with fields parted by tabs, into a map of
 * topics. ParseHelpIndex cuts the text into lines and ReadLine stores each usable one; a final
 * pass drops related topics that no line defined. Bad lines are counted and skipped, so they never
 * stop the parse.
 */
#include "windows/help/help_index.h"

#include <algorithm>
#include <cstdint>

namespace {

// The field as a decimal number the way the index writes them: blanks, a sign, then digits; 0 when
// there are none. Values past the 32-bit range stay at its end.
int64_t FieldNumber(std::string_view field) {
    size_t at = 0;
    while (at < field.size() &&
           (field[at] == ' ' || field[at] == '\r' || field[at] == '\v' || field[at] == '\f')) {
        ++at;
    }
    bool negative = false;
    if (at < field.size() && (field[at] == '-' || field[at] == '+')) {
        negative = field[at] == '-';
        ++at;
    }
    int64_t value = 0;
    for (; at < field.size() && field[at] >= '0' && field[at] <= '9'; ++at) {
        // Capped after each digit, so long numbers cannot overflow the 64-bit value.
        value = std::min<int64_t>(value * 10 + (field[at] - '0'), UINT32_MAX);
    }
    return negative ? -value : value;
}

// Ids are signed, so a field read as 4294967295 becomes 2147483647.
int32_t AsId(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// A negative number wraps round: -1 becomes 4294967295.
uint32_t AsStringNumber(int64_t value) {
    return static_cast<uint32_t>(value);
}

std::vector<std::string_view> TabFields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t at = 0;
    while (at < line.size()) {
        const size_t end = std::min(line.find('\t', at), line.size());
        // Empty fields are dropped, so two tabs in a row part fields just as one does and leave no
        // gap in the numbering.
        if (end > at) {
            fields.push_back(line.substr(at, end - at));
        }
        at = end + 1;
    }
    return fields;
}

void ReadLine(std::string_view line, HelpTopicMap& topics, HelpIndexReport& report) {
    if (line.empty() || line.front() == '#') {
        return;
    }
    bool listed = true;
    // The mark only turns listed off; the rest of the line is read like any other.
    if (line.front() == '@') {
        listed = false;
        line.remove_prefix(1);
    }
    const std::vector<std::string_view> fields = TabFields(line);
    int64_t numbers[4] = {};
    for (size_t i = 0; i < 4 && i < fields.size(); ++i) {
        numbers[i] = FieldNumber(fields[i]);
    }
    // Text without a number reads as 0, so it makes the line incomplete just as a missing field
    // does.
    if (fields.size() < 4 ||
        std::any_of(std::begin(numbers), std::end(numbers), [](int64_t n) { return n == 0; })) {
        ++report.incompleteLines;
        return;
    }
    HelpTopic& topic = topics[AsId(numbers[0])];
    // A repeated id replaces the earlier topic whole, its related list included.
    topic = HelpTopic{
        AsStringNumber(numbers[1]), AsStringNumber(numbers[2]), AsStringNumber(numbers[3]), listed, {}};
    for (size_t i = 4; i < fields.size(); ++i) {
        topic.related.push_back(AsId(FieldNumber(fields[i])));
    }
}

} // namespace

HelpTopicMap ParseHelpIndex(std::string_view text, HelpIndexReport* report) {
    HelpIndexReport counts;
    HelpTopicMap topics;
    size_t at = 0;
    while (at < text.size()) {
        const size_t feed = text.find('\n', at);
        const size_t end = feed == std::string_view::npos ? text.size() : feed;
        const std::string_view line = text.substr(at, end - at);
        // Moved on before the length test, so that continue goes to the next line.
        at = end + 1;
        if (line.size() > MaxHelpIndexLine) {
            ++counts.overlongLines;
            continue;
        }
        ReadLine(line, topics, counts);
    }
    // Waits until all lines are read, because a topic may name one that comes later in the text.
    for (auto& [id, topic] : topics) {
        const auto unknown = [&topics](int32_t related) { return topics.find(related) == topics.end(); };
        const auto kept = std::remove_if(topic.related.begin(), topic.related.end(), unknown);
        counts.unknownRelated += static_cast<int32_t>(topic.related.end() - kept);
        topic.related.erase(kept, topic.related.end());
    }
    if (report != nullptr) {
        *report = counts;
    }
    return topics;
}
