#include "core/atomic_file.h"
#include "settings/preferences.h"
#include "settings/preferences_files.h"
#include "settings/settings_paths.h"
#include "settings/stored_passwords.h"

namespace {

constexpr const char* LineEnd = "\r\n";

// Puts "Key=value" in place of the first line of the key, or at the end; leaves out (and removes) the
// key when it must not be written.
void WriteKeyToFile(const std::string& name, const PreferenceFileKey& key, const char* value, bool leaveOut) {
    const std::string path = SettingsWritePath(name);
    platform::FileRefusal refusal = platform::FileRefusal::None;
    const auto existing = ReadWholeFile(path, PreferencesFile, &refusal);
    // A file that is there but was refused is left as it is: no line of it is known.
    if (!existing && refusal != platform::FileRefusal::Missing) {
        return;
    }
    const std::string bytes = existing ? *existing : std::string();
    if (leaveOut) {
        const std::string kept =
            WithoutLines(bytes, [&key](std::optional<PreferenceFileKey> lineKey) { return lineKey == key; });
        if (existing && kept.size() != bytes.size()) {
            WriteFileAtomically(path, kept, PreferencesFile);
        }
        return;
    }
    const std::string line = std::string(key.Text()) + "=" + (value != nullptr ? value : "") + LineEnd;
    for (const LineSpan& span : SplitLines(bytes)) {
        if (KeyOfLine(bytes, span) == key) {
            WriteFileAtomically(path, bytes.substr(0, span.start) + line + bytes.substr(span.end),
                                PreferencesFile);
            return;
        }
    }
    // A last line without its line end would otherwise run into the new one.
    const bool needsLineEnd = !bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r';
    WriteFileAtomically(path, bytes + (needsLineEnd ? LineEnd : "") + line, PreferencesFile);
}

void WriteKeyTo(const std::string& name, const PreferenceFileKey& key, const char* value,
                bool accountKeysLeftOut) {
    if (key.IsPassword()) {
        RememberPassword(key.kind, value);
        WriteKeyToFile(name, key, value, true);
        return;
    }
    WriteKeyToFile(name, key, value, accountKeysLeftOut && key.IsAccount());
}

void WriteKeyToPreferences(const PreferenceFileKey& key, const char* value) {
    const bool accountNotRemembered = ThePreferenceState().accountNotRemembered;
    if (const auto perCharacterName = PerCharacterPreferencesName()) {
        WriteKeyTo(*perCharacterName, key, value, true);
        return;
    }
    WriteKeyTo(MainPreferencesName, key, value, accountNotRemembered);
}

} // namespace

void Preferences::WriteKey(PreferenceKey kind, const char* value) {
    WriteKeyToPreferences({.kind = kind}, value);
}

void Preferences::WriteKey(const OptionRow& option, const char* value) {
    WriteKeyToPreferences({.option = &option}, value);
}

void Preferences::WriteMainKey(PreferenceKey kind, const char* value) {
    WriteKeyTo(MainPreferencesName, {.kind = kind}, value, ThePreferenceState().accountNotRemembered);
}

void Preferences::WriteMainKey(const OptionRow& option, const char* value) {
    WriteKeyTo(MainPreferencesName, {.option = &option}, value, ThePreferenceState().accountNotRemembered);
}
