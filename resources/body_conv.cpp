/*
 * Keeps the table that maps a body id to its ids in the alternative animation files, filled from
 * the lines of "bodyconv.def". Loading clears the table and then applies the text line by line, so
 * bodies the file does not name stay at -1.
 */
#include "resources/body_conv.h"

#include "core/hook_tables.h"
#include "core/outside_files.h"
#include "resources/account_features.h"
#include "resources/data_file_paths.h"
#include "resources/text_lines.h"

#include <cstdio>
#include <string>

namespace {

constexpr size_t MaxLineLength = 254;

void ParseLine(std::string_view line) {
    if (line.empty() || line.front() == '#') {
        return;
    }
    // The view need not end in a null, which sscanf relies on.
    const std::string text(line);
    int body = 0;
    int anim2 = 0;
    int anim3 = 0;
    int anim4 = 0;
    // All four numbers are required. "400 -1 120 -1" gives body 400 only an anim3 id, and a later
    // line for the same body replaces the entry.
    if (std::sscanf(text.c_str(), "%d %d %d %d", &body, &anim2, &anim3, &anim4) != 4 || body < 0 ||
        body >= BodyConvCount) {
        return;
    }
    BodyConvTable()[static_cast<size_t>(body)] = {anim2, anim3, anim4};
}

} // namespace

namespace {

struct BodyConvHome {
    std::array<BodyConvEntry, BodyConvCount> table{};
};

} // namespace

std::array<BodyConvEntry, BodyConvCount>& BodyConvTable() {
    return ContextObject<BodyConvHome>().table;
}

void ClearBodyConvTable() {
    BodyConvTable().fill(BodyConvEntry{});
}

void ApplyBodyConvTable(std::string_view text) {
    ForEachTextLine(text, MaxLineLength, ParseLine);
}

bool LoadBodyConvTable() {
    ClearBodyConvTable();
    const std::optional<std::string> text = ReadWholeFile(InstallFilePath("bodyconv.def"), TextTableFile);
    if (!text) {
        return false;
    }
    ApplyBodyConvTable(*text);
    return true;
}

// Account features 1, 2 and 3 unlock anim2, anim3 and anim4 in turn.
bool IsBodyInEnabledAnimFiles(int32_t body) {
    if (body < 0 || body >= BodyConvCount) {
        return false;
    }
    const BodyConvEntry& entry = BodyConvTable()[static_cast<size_t>(body)];
    return (AccountFeatures::IsEnabled(1) && entry.anim2 >= 0) ||
           (AccountFeatures::IsEnabled(2) && entry.anim3 >= 0) ||
           (AccountFeatures::IsEnabled(3) && entry.anim4 >= 0);
}
