#pragma once

#include "settings/line_spans.h"
#include "settings/option_rows.h"
#include "settings/preference_keys.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// What the preferences reader and writers share.
inline constexpr const char* MainPreferencesName = "qx.cfg";

// "Desktop/.../qx.cfg" when the shard and character names are set; nothing otherwise.
std::optional<std::string> PerCharacterPreferencesName();

// A key of the preferences files: an option's row, or one of the keys that set no option.
struct PreferenceFileKey {
    const OptionRow* option = nullptr;
    PreferenceKey kind{};

    const char* Text() const;
    bool IsPassword() const;
    // The remembered-password switch, AcctPassword and NumPassTries.
    bool IsAccount() const;
    // Whether a file the server keeps may set it: keys that change modes, search paths, server
    // addresses, log files, accounts or passwords may not.
    bool AllowedFromServer() const;
    bool operator==(const PreferenceFileKey&) const = default;
};
// The key of this text, compared without regard to case.
std::optional<PreferenceFileKey> FindFileKey(std::string_view text);

// The key of a line, when it names one.
std::optional<PreferenceFileKey> KeyOfLine(std::string_view bytes, const LineSpan& line);

// The bytes without the lines for which drop is true.
std::string WithoutLines(std::string_view bytes,
                         const std::function<bool(std::optional<PreferenceFileKey>)>& drop);

// How a file is read: as a preferences file or the login server file, in the per-character mode, and
// whether the server wrote it (while it keeps the configuration).
struct PreferenceReadMode {
    bool preferences = true;
    bool perCharacter = false;
    bool fromServer = false;
    bool serverFiles = false;
};
// Stores a preferences file's text in the option's variable as its row reads it, then runs the row's
// change action for a value read from a file.
void ReadOptionText(const OptionRow& row, const char* text);

// Applies every line of a file's bytes that names a key and has a value; true when a line of a
// password key was among them.
bool ApplyPreferenceLines(std::string_view bytes, const PreferenceReadMode& mode);
