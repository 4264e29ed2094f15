#include "core/atomic_file.h"
#include "core/hook_tables.h"
#include "settings/preferences.h"
#include "settings/preferences_files.h"
#include "settings/settings_paths.h"
#include "settings/stored_passwords.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr const char* LineEnd = "\r\n";

// Puts "Key=value" in place of the first line of the key, or at the end; leaves out (and removes) the
// key when it must not be written.
std::string WithKey(const std::string& bytes, const PreferenceFileKey& key, const std::string& value,
                    bool leaveOut) {
    if (leaveOut) {
        return WithoutLines(bytes,
                            [&key](std::optional<PreferenceFileKey> lineKey) { return lineKey == key; });
    }
    const std::string line = std::string(key.Text()) + "=" + value + LineEnd;
    for (const LineSpan& span : SplitLines(bytes)) {
        if (KeyOfLine(bytes, span) == key) {
            return bytes.substr(0, span.start) + line + bytes.substr(span.end);
        }
    }
    // A last line without its line end would otherwise run into the new one.
    const bool needsLineEnd = !bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r';
    return bytes + (needsLineEnd ? LineEnd : "") + line;
}

struct PendingKey {
    std::string name;
    PreferenceFileKey key;
    std::string value;
    bool leaveOut;
};

struct WriteBatchState {
    int32_t holders = 0;
    std::vector<PendingKey> pending;
};

WriteBatchState& TheWriteBatch() {
    return ContextObject<WriteBatchState>();
}

// Applies the keys to the file of that name in one read and at most one rewrite.
void WriteKeysToFile(const std::string& name, std::span<const PendingKey> keys) {
    const std::string path = SettingsWritePath(name);
    if (path.empty()) {
        return;
    }
    platform::FileRefusal refusal = platform::FileRefusal::None;
    const auto existing = ReadWholeFile(path, PreferencesFile, &refusal);
    // A file that is there but was refused is left as it is: no line of it is known.
    if (!existing && refusal != platform::FileRefusal::Missing) {
        return;
    }
    const std::string before = existing ? *existing : std::string();
    std::string bytes = before;
    bool onlyLeftOut = true;
    for (const PendingKey& key : keys) {
        bytes = WithKey(bytes, key.key, key.value, key.leaveOut);
        onlyLeftOut = onlyLeftOut && key.leaveOut;
    }
    // Leaving keys out of a missing file, or of one without them, writes nothing; nor does writing
    // the values the file holds already.
    if (onlyLeftOut && (!existing || bytes.size() == before.size())) {
        return;
    }
    if (existing && bytes == before) {
        return;
    }
    WriteFileAtomically(path, bytes, PreferencesFile);
}

void WriteKeyToFile(const std::string& name, const PreferenceFileKey& fileKey, const char* value,
                    bool leaveOut) {
    PendingKey key{name, fileKey, value != nullptr ? value : "", leaveOut};
    WriteBatchState& batch = TheWriteBatch();
    if (batch.holders > 0) {
        batch.pending.push_back(std::move(key));
        return;
    }
    WriteKeysToFile(name, {&key, 1});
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

void WriteKeyToPreferences(const std::optional<std::string>& perCharacterName, const PreferenceFileKey& key,
                           const char* value) {
    if (perCharacterName) {
        WriteKeyTo(*perCharacterName, key, value, true);
        return;
    }
    WriteKeyTo(MainPreferencesName, key, value, ThePreferenceState().accountNotRemembered);
}

void WriteKeyToPreferences(const PreferenceFileKey& key, const char* value) {
    WriteKeyToPreferences(PerCharacterPreferencesName(), key, value);
}

} // namespace

void Preferences::WriteKey(PreferenceKey kind, const char* value) {
    WriteKeyToPreferences({.kind = kind}, value);
}

void Preferences::WriteKeyInto(const std::optional<std::string>& perCharacterName, PreferenceKey kind,
                               const char* value) {
    WriteKeyToPreferences(perCharacterName, {.kind = kind}, value);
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

PreferenceWriteBatch::PreferenceWriteBatch() {
    ++TheWriteBatch().holders;
}

PreferenceWriteBatch::~PreferenceWriteBatch() {
    WriteBatchState& batch = TheWriteBatch();
    if (--batch.holders > 0) {
        return;
    }
    std::vector<PendingKey> pending;
    pending.swap(batch.pending);
    // Each file once, its keys in the order they were written.
    std::vector<std::string> names;
    for (const PendingKey& key : pending) {
        if (std::find(names.begin(), names.end(), key.name) == names.end()) {
            names.push_back(key.name);
        }
    }
    for (const std::string& name : names) {
        std::vector<PendingKey> keys;
        for (const PendingKey& key : pending) {
            if (key.name == name) {
                keys.push_back(key);
            }
        }
        WriteKeysToFile(name, keys);
    }
}
