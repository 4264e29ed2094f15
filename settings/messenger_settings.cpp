/*
 * Pulls one section's keys out of the main preferences text into a struct that starts with its
 * defaults. Each line is trimmed, a section line switches the reading of keys on or off, and a
 * value is stored once it passes its check, so a refused one leaves what was there before.
 * ReadMessengerSettings finds and loads the file, and answers with the defaults when either step
 * yields nothing.
 */
#include "settings/messenger_settings.h"

#include "core/ascii_case.h"
#include "core/outside_files.h"
#include "settings/line_spans.h"
#include "settings/preferences_files.h"
#include "settings/settings_paths.h"

#include <charconv>
#include <optional>

namespace {

constexpr std::string_view SectionName = "[Messenger]";
// Host names and mail domains are never longer than a DNS name.
constexpr size_t NameLimit = 253;

// The result views the caller's text and must not outlive it.
std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The whole text has to be a number, so "5300x" and an empty text give nothing. Reading 64 bits
// lets the caller check the range before it narrows: 70000 arrives as 70000.
std::optional<int64_t> NumberOf(std::string_view text) {
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

bool IsSectionLine(std::string_view line) {
    return !line.empty() && line.front() == '[';
}

} // namespace

MessengerSettings ParseMessengerSettings(std::string_view bytes) {
    MessengerSettings settings;
    bool inSection = false;
    for (const LineSpan& span : SplitLines(bytes)) {
        const std::string text = LineText(bytes, span);
        const std::string_view line = Trimmed(text);
        if (IsSectionLine(line)) {
            // Any other section line ends the section, and a second "[Messenger]" line opens it
            // again; a key given twice keeps its last accepted value.
            inSection = EqualsNoCase(line, SectionName);
            continue;
        }
        if (!inSection) {
            continue;
        }
        // With "=" among the value's delimiters, "Port = 5300" gives " 5300", trimmed below; a
        // value thus ends at the next "=".
        const KeyValue pair = SplitKeyValue(line, "\t\r\n\f=");
        const std::string_view value = Trimmed(pair.value);
        const std::string_view key = pair.key;
        if (EqualsNoCase(key, "Host")) {
            // An empty value passes and clears an earlier host.
            if (value.size() <= NameLimit) {
                settings.host = value;
            }
        } else if (EqualsNoCase(key, "MailDomain")) {
            if (value.size() <= NameLimit) {
                settings.mailDomain = value;
            }
        } else if (EqualsNoCase(key, "Port")) {
            const std::optional<int64_t> port = NumberOf(value);
            if (port && *port > 0 && *port <= 65535) {
                settings.port = static_cast<uint16_t>(*port);
            }
        } else if (EqualsNoCase(key, "AccountId")) {
            const std::optional<int64_t> id = NumberOf(value);
            // Unlike a port, an id of 0 is accepted; a negative one is refused.
            if (id && *id >= 0 && *id <= INT32_MAX) {
                settings.accountId = static_cast<int32_t>(*id);
            }
        }
    }
    return settings;
}

MessengerSettings ReadMessengerSettings() {
    const std::optional<std::string> path = FindSettingsFile(MainPreferencesName);
    if (!path) {
        return {};
    }
    const std::optional<std::string> bytes = ReadWholeFile(*path, PreferencesFile);
    return bytes ? ParseMessengerSettings(*bytes) : MessengerSettings{};
}
