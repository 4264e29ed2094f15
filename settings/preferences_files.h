#pragma once

#include "settings/line_spans.h"
#include "settings/preference_keys.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// What the preferences reader and writers share.
inline constexpr const char* MainPreferencesName = "qx.cfg";

// "Desktop/.../qx.cfg" when the shard and character names are set; nothing otherwise.
std::optional<std::string> PerCharacterPreferencesName();

// RememberAcctPW, AcctPassword and NumPassTries.
bool IsAccountKey(PreferenceKey kind);

// The key of a line, when it names one.
std::optional<PreferenceKey> KeyOfLine(std::string_view bytes, const LineSpan& line);

// The bytes without the lines for which drop is true.
std::string WithoutLines(std::string_view bytes,
                         const std::function<bool(std::optional<PreferenceKey>)>& drop);

// Rewrites the settings file of this name without the lines of password keys, when it has any.
void RemovePasswordLines(const std::string& name);

// How a file is read: as a preferences file or the login server file, in the per-character mode, and
// whether the server wrote it (while it keeps the configuration).
struct PreferenceReadMode {
    bool preferences = true;
    bool perCharacter = false;
    bool fromServer = false;
    bool serverFiles = false;
};
// Applies every line of a file's bytes that names a key and has a value; true when a line of a
// password key was among them.
bool ApplyPreferenceLines(std::string_view bytes, const PreferenceReadMode& mode);
