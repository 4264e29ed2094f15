#include "core/atomic_file.h"
#include "settings/edit_server.h"
#include "settings/option_tables.h"
#include "settings/option_values.h"
#include "settings/preference_hooks.h"
#include "settings/preferences.h"
#include "settings/preferences_files.h"
#include "settings/session_state.h"
#include "settings/settings_paths.h"
#include "settings/stored_passwords.h"

#include <cstdio>

namespace {

using Key = PreferenceKey;

// Keys a per-character file does not set: the account, and where the translation client connects.
bool SkippedPerCharacter(Key kind) {
    switch (kind) {
    case Key::RememberAcctPW:
    case Key::AcctPassword:
    case Key::NumPassTries:
    case Key::GlobalQueue:
    case Key::NextLoginKey:
    case Key::ClientLogin:
    case Key::TranslationServer:
    case Key::TranslationServerIPAddress:
    case Key::TranslationServerTranslatorName:
    case Key::TranslationServerSystranNFWMarker:
    case Key::TranslationServerSystranTopicalGlossaries:
    case Key::TranslationServerSystranDocumentType:
        return true;
    default:
        return false;
    }
}

struct OpenedFile {
    std::string name;
    FileKind kind;
    std::string bytes;
};

std::optional<OpenedFile> OpenSettings(const std::string& name, const FileKind& kind) {
    const auto path = FindSettingsFile(name);
    if (!path) {
        return std::nullopt;
    }
    auto bytes = ReadWholeFile(*path, kind);
    if (!bytes) {
        return std::nullopt;
    }
    return OpenedFile{name, kind, std::move(*bytes)};
}

// The first read of a run while ClientLogin is 0 or 1 switches the obscenity filter off, once.
void ApplyFirstReadRule() {
    PreferenceState& state = ThePreferenceState();
    if (state.firstReadDone || (state.clientLogin != 0 && state.clientLogin != 1)) {
        return;
    }
    state.firstReadDone = true;
    TheOptionValues().obscenityFilter = false;
    Preferences::WriteKey(Key::ObscenityFilter, "off");
}

} // namespace

uint32_t EditServerAddress = 0;
uint16_t EditServerPort = 0;

PreferenceState& ThePreferenceState() {
    static PreferenceState state;
    return state;
}

void ResetPreferenceState() {
    ThePreferenceState() = PreferenceState{};
    EditServerAddress = 0;
    EditServerPort = 0;
    ResetOptionValues();
}

bool IsClientFirstLaunch() {
    return ThePreferenceState().clientFirstLaunch;
}

std::optional<std::string> PerCharacterPreferencesName() {
    return PerCharacterFileName(MainPreferencesName);
}

bool IsAccountKey(PreferenceKey kind) {
    return kind == Key::RememberAcctPW || kind == Key::AcctPassword || kind == Key::NumPassTries;
}

std::optional<PreferenceKey> KeyOfLine(std::string_view bytes, const LineSpan& line) {
    PreferenceKey kind{};
    if (FindPreferenceKey(SplitKeyValue(LineText(bytes, line)).key, kind)) {
        return kind;
    }
    return std::nullopt;
}

std::string WithoutLines(std::string_view bytes,
                         const std::function<bool(std::optional<PreferenceKey>)>& drop) {
    std::string kept;
    for (const LineSpan& line : SplitLines(bytes)) {
        if (!drop(KeyOfLine(bytes, line))) {
            kept.append(bytes.substr(line.start, line.end - line.start));
        }
    }
    return kept;
}

void RemovePasswordLines(const std::string& name, const FileKind& kind) {
    const auto path = FindSettingsFile(name);
    if (!path) {
        return;
    }
    const auto bytes = ReadWholeFile(*path, kind);
    if (!bytes) {
        return;
    }
    const std::string kept = WithoutLines(
        *bytes, [](std::optional<PreferenceKey> kind) { return kind.has_value() && IsPasswordKey(*kind); });
    if (kept.size() != bytes->size()) {
        WriteFileAtomically(*path, kept, kind);
    }
}

bool ApplyPreferenceLines(std::string_view bytes, const PreferenceReadMode& mode) {
    bool holdsPasswords = false;
    for (const LineSpan& line : SplitLines(bytes)) {
        const KeyValue keyValue = SplitKeyValue(LineText(bytes, line));
        PreferenceKey kind{};
        if (!FindPreferenceKey(keyValue.key, kind)) {
            continue;
        }
        holdsPasswords = holdsPasswords || IsPasswordKey(kind);
        if (keyValue.value.empty()) {
            continue;
        }
        if (mode.perCharacter && SkippedPerCharacter(kind)) {
            continue;
        }
        if (mode.perCharacter && kind == Key::FullScreen && !mode.serverFiles) {
            continue;
        }
        // A file the server wrote may not redirect, relocate or switch modes.
        if (mode.fromServer && !PreferenceKeyEntryOf(kind).allowedFromServer) {
            continue;
        }
        Preferences::ApplyKey(kind, keyValue.value.c_str(), mode.preferences);
    }
    return holdsPasswords;
}

void Preferences::Read(const char* fileName, bool preferences) {
    const bool serverFiles = UsesServerFiles();
    bool perCharacterMode = false;
    bool fromServer = false;
    std::optional<OpenedFile> file;
    if (preferences) {
        if (serverFiles) {
            ResetToDefaults();
        }
        // The names alone decide the mode, also when their file is missing or its path was refused.
        perCharacterMode = TheSession().ShardName[0] != 0 && TheSession().CharacterName[0] != 0;
        if (const auto perCharacterName = PerCharacterPreferencesName()) {
            file = OpenSettings(*perCharacterName, PreferencesFile);
            fromServer = file.has_value() && serverFiles;
        }
        if (!file) {
            file = OpenSettings(MainPreferencesName, PreferencesFile);
        }
    } else if (fileName != nullptr) {
        // The login server file, which the program never writes.
        file = OpenSettings(fileName, TextTableFile);
    }
    if (!file) {
        return;
    }

    const PreferenceReadMode mode{preferences, perCharacterMode, fromServer, serverFiles};
    const bool holdsPasswords = ApplyPreferenceLines(file->bytes, mode);
    if (holdsPasswords) {
        RemovePasswordLines(file->name, file->kind);
    }
    if (preferences) {
        LoadRememberedPasswords();
    }
    ApplyFirstReadRule();
}

void Preferences::ResetToDefaults() {
    for (BoolOption& row : BoolOptions()) {
        *row.value = row.defaultValue != 0;
    }
    for (ColourOption& row : ColourOptions()) {
        *row.value = row.defaultValue;
    }
    for (IntOption& row : IntOptions()) {
        *row.value = row.defaultValue;
    }
    for (FontOption& row : FontOptions()) {
        *row.value = row.defaultValue;
    }
}

bool Preferences::ReadKeyText(PreferenceKey kind, char* out, size_t outSize) {
    const auto perCharacterName = PerCharacterFileName(MainPreferencesName, false);
    const auto file = OpenSettings(perCharacterName ? *perCharacterName : std::string(MainPreferencesName),
                                   PreferencesFile);
    if (!file || out == nullptr || outSize == 0) {
        return false;
    }
    bool found = false;
    for (const LineSpan& line : SplitLines(file->bytes)) {
        if (KeyOfLine(file->bytes, line) != kind) {
            continue;
        }
        const std::string value = SplitKeyValue(LineText(file->bytes, line), " \t\r\n\f").value;
        if (value.empty()) {
            continue;
        }
        std::snprintf(out, outSize, "%s", value.c_str());
        found = true;
    }
    return found;
}
