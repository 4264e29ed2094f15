/*
 * Turns the lines of a settings file into option values and preference state. Read chooses the
 * per-character or the main file, and ApplyPreferenceLines looks up each key with FindFileKey and
 * passes its value to Preferences::ApplyKey or to ReadOptionText. Password lines are then taken
 * out of the file, remembered passwords are loaded and the first-read rule runs, in that order.
 * The writing code finds its lines through KeyOfLine and WithoutLines, so reading and writing
 * agree on which key a line belongs to.
 */
#include "core/ascii_case.h"
#include "core/atomic_file.h"
#include "core/call_hook.h"
#include "core/hook_tables.h"
#include "settings/colour_text.h"
#include "settings/configuration_files.h"
#include "settings/option_changed.h"
#include "settings/option_rows.h"
#include "settings/option_values.h"
#include "settings/options.h"
#include "settings/preferences.h"
#include "settings/preferences_files.h"
#include "settings/session_facts.h"
#include "settings/settings_paths.h"
#include "settings/stored_passwords.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace {

using Key = PreferenceKey;

// Keys a per-character file does not set: the account, and where the translation client connects.
bool SkippedPerCharacter(const PreferenceFileKey& key) {
    // An option carries this rule in its row; the list of kinds below is for keys that have no
    // row.
    if (key.option != nullptr) {
        return HasFileRule(*key.option, MainFileOnly);
    }
    switch (key.kind) {
    case Key::AcctPassword:
    case Key::NumPassTries:
    case Key::NextLoginKey:
    case Key::ClientLogin:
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

bool IsOneOf(const char* text, std::initializer_list<const char*> spellings) {
    return std::any_of(spellings.begin(), spellings.end(),
                       [text](const char* spelling) { return EqualsNoCase(text, spelling); });
}

// Sets the flag from the text, ignoring case. What unknown text does depends on the row's
// spelling: under OnOrYes "1" gives false, under UnlessNoOffFalseOr0 it gives true.
void ReadFlag(const OptionRow& row, const char* text) {
    bool& flag = TheOptionValues().*row.flag;
    switch (row.spelling) {
    case FileSpelling::OnOrYes:
        flag = IsOneOf(text, {"on", "yes"});
        break;
    case FileSpelling::OnYesOrTrue:
        flag = IsOneOf(text, {"on", "yes", "true"});
        break;
    case FileSpelling::OnYesTrueOr1:
        flag = IsOneOf(text, {"on", "yes", "true", "1"});
        break;
    case FileSpelling::UnlessNoOffFalseOr0:
        flag = !IsOneOf(text, {"no", "off", "false", "0"});
        break;
    case FileSpelling::OnYesOrFast:
        flag = IsOneOf(text, {"on", "yes", "fast"});
        break;
    // Text such as "off" cannot clear a flag that is already on.
    case FileSpelling::OnlyTurnsOn:
        flag = flag || IsOneOf(text, {"on", "yes"});
        break;
    // The text is not looked at: even "on" clears the flag.
    case FileSpelling::AnyTurnsOff:
        flag = false;
        break;
    }
}

struct OpenedFile {
    std::string name;
    FileKind kind;
    std::string bytes;
};

// A file that is not found and one that cannot be read both give nothing, so Read falls back the
// same way for either. The name and kind travel with the bytes because RemovePasswordLines needs
// them later.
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
    // With another clientLogin value the rule stays pending: firstReadDone is not set, so a later
    // read can still apply it.
    if (state.firstReadDone || (state.clientLogin != 0 && state.clientLogin != 1)) {
        return;
    }
    state.firstReadDone = true;
    bool& obscenityFilter = TheOptionValues().obscenityFilter;
    obscenityFilter = false;
    // Setting the flag changes memory alone; this also records "off" in the per-character file, or
    // in the main file when there is no per-character name.
    Preferences::WriteKey(OptionRowOf(obscenityFilter), "off");
}

} // namespace

namespace {

// The preference state, put back to what a first start reads.
struct PreferenceHome {
    PreferenceState state;
    void Reset() { state = PreferenceState{}; }
};

// The comma expression calls ContextObject for its effect during static initialization; the bool
// merely gives that call a place at namespace scope.
[[maybe_unused]] const bool registered = (ContextObject<PreferenceHome>(), true);

} // namespace

PreferenceState& ThePreferenceState() {
    return ContextObject<PreferenceHome>().state;
}

void ResetPreferenceState() {
    ContextObject<PreferenceHome>().Reset();
    // Option values live outside PreferenceState, so replacing the state alone would leave them as
    // they were.
    ResetOptionValues();
}

bool IsClientFirstLaunch() {
    return ThePreferenceState().clientFirstLaunch;
}

// Nothing while the shard or character name is empty or a path component cannot be made safe;
// readers and writers then turn to the main file.
std::optional<std::string> PerCharacterPreferencesName() {
    return PerCharacterFileName(MainPreferencesName);
}

// A non-null option decides, and kind is then ignored; the other members follow the same
// precedence.
const char* PreferenceFileKey::Text() const {
    return option != nullptr ? FileKeyOf(*option) : PreferenceKeyText(kind);
}

bool PreferenceFileKey::IsPassword() const {
    return option == nullptr && IsPasswordKey(kind);
}

// Writers leave these keys out of per-character files, and out of the main file while the account
// is not to be remembered.
bool PreferenceFileKey::IsAccount() const {
    if (option != nullptr) {
        return HasFileRule(*option, AccountKey);
    }
    return kind == Key::AcctPassword || kind == Key::NumPassTries;
}

bool PreferenceFileKey::AllowedFromServer() const {
    return option != nullptr ? HasFileRule(*option, FromServer)
                             : PreferenceKeyEntryOf(kind).allowedFromServer;
}

// Options are searched first, so a spelling known to both tables gives the option. ReadKeyTextFrom
// depends on this order when it compares keys.
std::optional<PreferenceFileKey> FindFileKey(std::string_view text) {
    if (const OptionRow* row = FindOptionByFileKey(text)) {
        return PreferenceFileKey{.option = row};
    }
    PreferenceKey kind{};
    if (FindPreferenceKey(text, kind)) {
        return PreferenceFileKey{.kind = kind};
    }
    return std::nullopt;
}

std::optional<PreferenceFileKey> KeyOfLine(std::string_view bytes, const LineSpan& line) {
    return FindFileKey(SplitKeyValue(LineText(bytes, line)).key);
}

// Kept lines are copied byte for byte and in order. The predicate gets an empty optional for a
// line whose key is unknown, so it must test for that before using the key.
std::string WithoutLines(std::string_view bytes,
                         const std::function<bool(std::optional<PreferenceFileKey>)>& drop) {
    std::string kept;
    for (const LineSpan& line : SplitLines(bytes)) {
        if (!drop(KeyOfLine(bytes, line))) {
            kept.append(bytes.substr(line.start, line.end - line.start));
        }
    }
    return kept;
}

void ReadOptionText(const OptionRow& row, const char* text) {
    OptionValues& values = TheOptionValues();
    // Must be taken before the switch below overwrites the value, as TellOptionChanged is given it
    // for comparison.
    const OptionValueBefore before = ValueBefore(row);
    switch (row.type) {
    case OptionType::Bool:
    case OptionType::NextStartBool:
        ReadFlag(row, text);
        break;
    case OptionType::Colour:
        values.*row.number = ParseColourText(text);
        break;
    case OptionType::Hue:
    case OptionType::Int:
    case OptionType::Font:
        // Text that is no number reads as 0 and is then clamped: with a range of 1 to 10, "abc"
        // gives 1 and "25" gives 10.
        values.*row.number = std::clamp(std::atoi(text), row.low, row.high);
        break;
    case OptionType::Text:
        // Longer text is cut to the buffer's size less one, and the result is always terminated.
        std::snprintf((values.*row.text).data(), (values.*row.text).size(), "%s", text);
        break;
    }
    // Runs after the value is stored and before the change is told, and receives the raw text
    // rather than the clamped or parsed value.
    if (row.whenRead != nullptr) {
        row.whenRead(text);
    }
    TellOptionChanged(row, OptionSource::File, before);
}

// Reads the file afresh instead of reusing the bytes Read holds, so the rewrite starts from what
// the file contains now.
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
        *bytes, [](std::optional<PreferenceFileKey> key) { return key.has_value() && key->IsPassword(); });
    // WithoutLines can only shorten the text, so equal sizes mean nothing was dropped and the file
    // need not be rewritten.
    if (kept.size() != bytes->size()) {
        WriteFileAtomically(*path, kept, kind);
    }
}

// Applies the lines in file order, so a repeated key is applied again by its later line. Returns
// whether a password key was seen, whatever became of its value.
bool ApplyPreferenceLines(std::string_view bytes, const PreferenceReadMode& mode) {
    bool holdsPasswords = false;
    for (const LineSpan& line : SplitLines(bytes)) {
        const KeyValue keyValue = SplitKeyValue(LineText(bytes, line));
        const std::optional<PreferenceFileKey> key = FindFileKey(keyValue.key);
        if (!key) {
            continue;
        }
        // Noted before the skips below, so that a password line that is empty or not applied still
        // gets removed from the file. A per-character file with an AcctPassword line is such a
        // case.
        holdsPasswords = holdsPasswords || key->IsPassword();
        // An empty value leaves the current setting alone; it does not clear it.
        if (keyValue.value.empty()) {
            continue;
        }
        if (mode.perCharacter && SkippedPerCharacter(*key)) {
            continue;
        }
        // In per-character mode these options are taken only while the server keeps the files;
        // otherwise the value already in memory stands.
        if (mode.perCharacter && key->option != nullptr &&
            HasFileRule(*key->option, PerCharacterWhenServerKept) && !mode.serverFiles) {
            continue;
        }
        // A file the server wrote may not redirect, relocate or switch modes.
        if (mode.fromServer && !key->AllowedFromServer()) {
            continue;
        }
        if (key->option == nullptr) {
            Preferences::ApplyKey(key->kind, keyValue.value.c_str(), mode.preferences);
        } else if (!HasFileRule(*key->option, WrittenNotRead)) {
            ReadOptionText(*key->option, keyValue.value.c_str());
        }
    }
    return holdsPasswords;
}

// With preferences true, fileName is ignored and the file is found from the session's names. With
// it false, the named file is read with no per-character or server limits.
void Preferences::Read(const char* fileName, bool preferences) {
    const bool serverFiles = CallHook(&ConfigurationFiles::usesServerFiles);
    bool perCharacterMode = false;
    bool fromServer = false;
    std::optional<OpenedFile> file;
    if (preferences) {
        if (serverFiles) {
            // Done before a file is looked for, so options that the server's file does not mention
            // start from their defaults instead of keeping earlier values.
            ResetToDefaults();
        }
        // The names alone decide the mode, also when their file is missing or its path was refused.
        perCharacterMode = SessionShardName()[0] != 0 && SessionCharacterName()[0] != 0;
        if (const auto perCharacterName = PerCharacterPreferencesName()) {
            file = OpenSettings(*perCharacterName, PreferencesFile);
            // True only when the per-character file was really opened. The main file used as a
            // fallback is therefore not held to AllowedFromServer, though perCharacterMode still
            // skips its account keys.
            fromServer = file.has_value() && serverFiles;
        }
        if (!file) {
            file = OpenSettings(MainPreferencesName, PreferencesFile);
        }
    } else if (fileName != nullptr) {
        // The login server file, which the program never writes.
        file = OpenSettings(fileName, TextTableFile);
    }
    // Without a file, neither the remembered passwords are loaded nor the first-read rule applied.
    if (!file) {
        return;
    }

    const PreferenceReadMode mode{preferences, perCharacterMode, fromServer, serverFiles};
    const bool holdsPasswords = ApplyPreferenceLines(file->bytes, mode);
    if (holdsPasswords) {
        RemovePasswordLines(file->name, file->kind);
    }
    // Comes after the lines because it fills only passwords that are still empty; one already in
    // memory wins over the store.
    if (preferences) {
        LoadRememberedPasswords();
    }
    ApplyFirstReadRule();
}

// Covers Bool rows and rows with a number; other rows keep their value. TellOptionChanged is not
// called for what is reset.
void Preferences::ResetToDefaults() {
    OptionValues& values = TheOptionValues();
    for (const OptionRow& row : OptionRows()) {
        if (row.type == OptionType::Bool) {
            values.*row.flag = row.defaultValue != 0;
        } else if (row.number != nullptr) {
            values.*row.number = row.defaultValue;
        }
    }
}

namespace {

// The last non-empty value of the key in one preferences file; false when the file has none.
bool ReadKeyTextFrom(const std::string& fileName, PreferenceKey kind, char* out, size_t outSize) {
    const auto file = OpenSettings(fileName, PreferencesFile);
    if (!file || out == nullptr || outSize == 0) {
        return false;
    }
    // Only a line spelling the key's own text can name it, so the full look-up through every option
    // row, which an option of the same spelling would win, is left to those lines.
    const std::string_view wanted = PreferenceKeyText(kind);
    bool found = false;
    for (const LineSpan& line : SplitLines(file->bytes)) {
        const KeyValue keyValue = SplitKeyValue(LineText(file->bytes, line), " \t\r\n\f");
        // The cheap comparison comes first; the second test then rejects a key whose spelling
        // belongs to an option.
        if (!EqualsNoCase(keyValue.key, wanted) ||
            FindFileKey(keyValue.key) != PreferenceFileKey{.kind = kind}) {
            continue;
        }
        const std::string& value = keyValue.value;
        if (value.empty()) {
            continue;
        }
        // Each later match overwrites the earlier one, cut to outSize - 1 characters. Without a
        // match the buffer is left untouched.
        std::snprintf(out, outSize, "%s", value.c_str());
        found = true;
    }
    return found;
}

} // namespace

// The character's own file first; a key it lacks (a character whose file was made before the key was
// ever written there) comes from the install-folder file, which the same writes keep.
bool Preferences::ReadKeyText(PreferenceKey kind, char* out, size_t outSize) {
    // Passing false asks for the character's own folder even while the server keeps the
    // configuration.
    const auto perCharacterName = PerCharacterFileName(MainPreferencesName, false);
    return (perCharacterName && ReadKeyTextFrom(*perCharacterName, kind, out, outSize)) ||
           ReadKeyTextFrom(MainPreferencesName, kind, out, outSize);
}
