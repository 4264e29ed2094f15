#include "core/atomic_file.h"
#include "core/wide_text.h"
#include "settings/character_hues.h"
#include "settings/line_spans.h"
#include "settings/option_rows.h"
#include "settings/option_values.h"
#include "settings/options.h"
#include "settings/paced_preferences.h"
#include "settings/preferences.h"
#include "settings/preferences_files.h"
#include "settings/settings_paths.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* Separator = ";------------------------------";
constexpr const char* LineEnd = "\r\n";

// A line whose key is a password never stays in a file; account lines go when they are left out.
bool DropsKeptLine(std::string_view line, bool accountLinesLeftOut) {
    const std::optional<PreferenceFileKey> key = FindFileKey(SplitKeyValue(line).key);
    if (key && key->IsPassword()) {
        return true;
    }
    const char* accountKeys[] = {PreferenceKeyText(PreferenceKey::AcctPassword),
                                 FileKeyOf(OptionRowOf(TheOptionValues().rememberAcctPW)),
                                 PreferenceKeyText(PreferenceKey::NumPassTries)};
    return accountLinesLeftOut && std::any_of(std::begin(accountKeys), std::end(accountKeys),
                                              [line](const char* key) { return line.starts_with(key); });
}

void AddLine(std::string& out, const std::string& line) {
    out += line;
    out += LineEnd;
}

std::string OnOff(bool value) {
    return value ? "on" : "off";
}

std::string ColourText(const OptionRow& row) {
    char text[32];
    const int32_t value = NumberOf(row);
    if (row.type == OptionType::Hue) {
        std::snprintf(text, sizeof text, "%d", value);
    } else {
        std::snprintf(text, sizeof text, "#%02x%02x%02x", (value >> 7) & 0xF8, (value >> 2) & 0xF8,
                      (value & 0x1F) << 3);
    }
    return text;
}

// The text the writer gives a row's value; nothing when the row is left out of the file: the
// account switch when account lines are left out, and the others while they hold their default.
std::optional<std::string> WrittenValue(const OptionRow& row, bool accountLinesLeftOut) {
    const OptionValues& values = TheOptionValues();
    switch (row.type) {
    case OptionType::Bool:
        if (accountLinesLeftOut && HasFileRule(row, AccountKey)) {
            return std::nullopt;
        }
        return OnOff(values.*row.flag);
    case OptionType::NextStartBool:
        if (EffectiveValue(row) == (row.defaultValue != 0)) {
            return std::nullopt;
        }
        return OnOff(EffectiveValue(row));
    case OptionType::Colour:
    case OptionType::Hue:
        if (NumberOf(row) == row.defaultValue) {
            return std::nullopt;
        }
        return ColourText(row);
    case OptionType::Int:
    case OptionType::Font:
        if (NumberOf(row) == row.defaultValue) {
            return std::nullopt;
        }
        return std::to_string(NumberOf(row));
    case OptionType::Text:
        if (std::strcmp((values.*row.text).data(), row.defaultText) == 0) {
            return std::nullopt;
        }
        return std::string((values.*row.text).data());
    }
    return std::nullopt;
}

std::string WrittenOptions(bool accountLinesLeftOut) {
    std::string out;
    AddLine(out, Separator);
    for (const OptionRow& row : OptionRows()) {
        if (HasFileRule(row, NotInFile)) {
            continue;
        }
        if (const auto value = WrittenValue(row, accountLinesLeftOut)) {
            AddLine(out, std::string(row.name) + "=" + *value);
        }
    }
    return out;
}

// Keeps every line the writer does not produce itself, then writes the option rows after the separator.
void RewritePreferencesFile(const std::string& path, bool accountLinesLeftOut) {
    const auto bytes = ReadWholeFile(path, PreferencesFile);
    if (!bytes) {
        return;
    }
    // A line is judged by the text the reader sees of it, and kept whole: a comment longer than the
    // reader's lines is the user's and must not lose its end.
    struct KeptLine {
        std::string whole;
        std::string seen;
    };
    std::vector<KeptLine> kept;
    for (const LineSpan& line : SplitLines(*bytes)) {
        std::string seen = LineText(*bytes, line);
        if (!IsWrittenOptionLine(seen.c_str())) {
            kept.push_back(
                {std::string(bytes->substr(line.start, line.textEnd - line.start)), std::move(seen)});
        }
    }
    while (!kept.empty() && kept.back().whole.empty()) {
        kept.pop_back();
    }
    std::string out;
    for (const KeptLine& line : kept) {
        if (!DropsKeptLine(line.seen, accountLinesLeftOut)) {
            AddLine(out, line.whole);
        }
    }
    out += WrittenOptions(accountLinesLeftOut);
    WriteFileAtomically(path, out, PreferencesFile);
}

} // namespace

bool IsWrittenOptionLine(const char* line) {
    if (line == nullptr) {
        return false;
    }
    if (std::strcmp(line, Separator) == 0) {
        return true;
    }
    const std::string key = SplitKeyValue(line).key;
    if (key.empty()) {
        return false;
    }
    const std::u16string name = WidenedText(key);
    // A key that is the start of any row's name is the writer's, whatever the row's type.
    return std::any_of(OptionRows().begin(), OptionRows().end(),
                       [&name](const OptionRow& row) { return QueryNamesRow(name.c_str(), row.name); });
}

void WriteMainConfiguration() {
    if (const auto path = FindSettingsFile(MainPreferencesName)) {
        RewritePreferencesFile(*path, ThePreferenceState().accountNotRemembered);
    }
}

void WriteConfiguration() {
    PacedPreferences::WriteAll();
    WriteMainConfiguration();
    SaveCharacterHues();
    if (const auto name = PerCharacterFileName(MainPreferencesName, false)) {
        if (const auto path = FindSettingsFile(*name)) {
            RewritePreferencesFile(*path, true);
        }
    }
}
