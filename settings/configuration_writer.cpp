#include "core/atomic_file.h"
#include "core/wide_text.h"
#include "settings/character_hues.h"
#include "settings/line_spans.h"
#include "settings/option_tables.h"
#include "settings/options.h"
#include "settings/preferences.h"
#include "settings/preferences_files.h"
#include "settings/settings_paths.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* Separator = ";------------------------------";
constexpr const char* LineEnd = "\r\n";

// A line whose key is a password never stays in a file; account lines go when they are left out.
bool DropsKeptLine(std::string_view line, bool accountLinesLeftOut) {
    PreferenceKey kind{};
    if (FindPreferenceKey(SplitKeyValue(line).key, kind) && IsPasswordKey(kind)) {
        return true;
    }
    return accountLinesLeftOut && (line.starts_with("AcctPassword") || line.starts_with("RememberAcctPW") ||
                                   line.starts_with("NumPassTries"));
}

void AddLine(std::string& out, const std::string& line) {
    out += line;
    out += LineEnd;
}

std::string OnOff(bool value) {
    return value ? "on" : "off";
}

std::string ColourText(const ColourOption& row) {
    char text[32];
    if (row.isHue != 0) {
        std::snprintf(text, sizeof text, "%d", *row.value);
    } else {
        const int32_t value = *row.value;
        std::snprintf(text, sizeof text, "#%02x%02x%02x", (value >> 7) & 0xF8, (value >> 2) & 0xF8,
                      (value & 0x1F) << 3);
    }
    return text;
}

std::string WrittenOptions(bool accountLinesLeftOut) {
    std::string out;
    AddLine(out, Separator);
    for (const BoolOption& row : BoolOptions()) {
        if (accountLinesLeftOut && std::strcmp(row.name, "RememberAcctPW") == 0) {
            continue;
        }
        AddLine(out, std::string(row.name) + "=" + OnOff(*row.value));
    }
    for (const DeferredBoolOption& row : DeferredBoolOptions()) {
        const bool effective = EffectiveValue(row);
        if (effective != (row.defaultValue != 0)) {
            AddLine(out, std::string(row.name) + "=" + OnOff(effective));
        }
    }
    for (const ColourOption& row : ColourOptions()) {
        if (*row.value != row.defaultValue) {
            AddLine(out, std::string(row.name) + "=" + ColourText(row));
        }
    }
    for (const IntOption& row : IntOptions()) {
        if (*row.value != row.defaultValue) {
            AddLine(out, std::string(row.name) + "=" + std::to_string(*row.value));
        }
    }
    for (const FontOption& row : FontOptions()) {
        if (*row.value != row.defaultValue) {
            AddLine(out, std::string(row.name) + "=" + std::to_string(*row.value));
        }
    }
    for (const TextOption& row : TextOptions()) {
        if (std::strcmp(row.value->data(), row.defaultValue) != 0) {
            AddLine(out, std::string(row.name) + "=" + row.value->data());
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
    std::vector<std::string> kept;
    for (const LineSpan& line : SplitLines(*bytes)) {
        std::string text = LineText(*bytes, line);
        if (!IsWrittenOptionLine(text.c_str())) {
            kept.push_back(std::move(text));
        }
    }
    while (!kept.empty() && kept.back().empty()) {
        kept.pop_back();
    }
    std::string out;
    for (const std::string& line : kept) {
        if (!DropsKeptLine(line, accountLinesLeftOut)) {
            AddLine(out, line);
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
    const std::u16string deferredName = name + u"$";
    return FindBoolOption(name.c_str()) != nullptr || FindColourOption(name.c_str()) != nullptr ||
           QueryNamesRow(name.c_str(), "%SpeechHue") || QueryNamesRow(name.c_str(), "%EmoteHue") ||
           QueryNamesRow(name.c_str(), "%PartyMessageColor") || FindIntOption(name.c_str()) != nullptr ||
           FindFontOption(name.c_str()) != nullptr || FindTextOption(name.c_str()) != nullptr ||
           FindBoolOption(deferredName.c_str()) != nullptr ||
           FindDeferredOption(deferredName.c_str()) != nullptr;
}

void WriteMainConfiguration() {
    if (const auto path = FindSettingsFile(MainPreferencesName)) {
        RewritePreferencesFile(*path, ThePreferenceState().accountNotRemembered);
    }
}

void WriteConfiguration() {
    WriteMainConfiguration();
    SaveCharacterHues();
    if (const auto name = PerCharacterFileName(MainPreferencesName, false)) {
        if (const auto path = FindSettingsFile(*name)) {
            RewritePreferencesFile(*path, true);
        }
    }
}
