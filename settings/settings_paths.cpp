/*
 * Finds settings files in the search paths and builds the names of per-character files.
 * PerCharacterFileName makes every component safe before joining them, and its relative name then
 * goes to FindSettingsFile for reading or SettingsWritePath for writing. Both ask the searchPath
 * hook for directories by index until it returns null.
 */
#include "settings/settings_paths.h"

#include "core/call_hook.h"
#include "core/safe_file_name.h"
#include "platform/files.h"
#include "platform/outside_file.h"
#include "settings/configuration_files.h"
#include "settings/preference_hooks.h"
#include "settings/session_facts.h"

namespace {

// Only looked at, never opened (a pipe would block); whatever stands there is the file, so that a
// folder or a pipe in its place is refused by its reader rather than passed over.
bool FileExists(const std::string& path) {
    return platform::PathEntryExists(path);
}

std::string JoinPath(std::string_view directory, std::string_view name) {
    std::string joined(directory);
    if (!joined.empty() && joined.back() != '/' && joined.back() != '\\') {
        joined.push_back('/');
    }
    joined.append(name);
    return joined;
}

bool IsUnsafeCharacter(char c) {
    // Compared as unsigned: where char is signed, bytes from 0x80 up would be negative and pass
    // for control characters.
    const unsigned char byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' ||
           c == '"' || c == '<' || c == '>' || c == '|';
}

} // namespace

std::optional<std::string> FindSettingsFile(std::string_view name) {
    const std::string nameText(name);
    const char* directory = CallHook(&PreferenceHooks::searchPath, 0);
    // Null at index 0 means there are no search paths, so the name is tried as it stands.
    if (directory == nullptr) {
        return FileExists(nameText) ? std::optional<std::string>(nameText) : std::nullopt;
    }
    for (int index = 0; directory != nullptr; directory = CallHook(&PreferenceHooks::searchPath, ++index)) {
        const std::string path = JoinPath(directory, name);
        // The first directory holding the name wins; later ones are not looked at.
        if (FileExists(path)) {
            return path;
        }
    }
    return std::nullopt;
}

std::string SettingsWritePath(std::string_view name) {
    // An existing file is written where it was found, even in a later search path; otherwise a new
    // copy in the first path would hide it.
    if (auto existing = FindSettingsFile(name)) {
        return *existing;
    }
    const char* directory = CallHook(&PreferenceHooks::searchPath, 0);
    // A per-character file's folders are made on its first write, inside the base folder only.
    if (const size_t slash = name.rfind('/');
        slash != std::string_view::npos &&
        !platform::MakeFoldersInside(directory != nullptr ? directory : "", name.substr(0, slash))) {
        return {};
    }
    return directory != nullptr ? JoinPath(directory, name) : std::string(name);
}

// Replaces rather than removes, so "a/b" becomes "a_b" and the length stays the same. Dots are
// kept, which is why "." and ".." are refused afterwards.
std::optional<std::string> MakeSafePathComponent(std::string_view component) {
    std::string safe;
    for (const char c : component) {
        safe.push_back(IsUnsafeCharacter(c) ? '_' : c);
    }
    if (safe.empty() || safe == "." || safe == "..") {
        return std::nullopt;
    }
    return safe;
}

std::optional<std::string> ServerKeptFileName(std::string_view fileName) {
    const auto file = MakeSafePathComponent(fileName);
    if (!file) {
        return std::nullopt;
    }
    return "Desktop/common/" + *file;
}

std::optional<std::string> PerCharacterFileName(std::string_view fileName, bool serverForm) {
    if (SessionShardName()[0] == 0 || SessionCharacterName()[0] == 0) {
        return std::nullopt;
    }
    // Tested after the names, so even the shared server form needs a shard and a character.
    if (serverForm && CallHook(&ConfigurationFiles::usesServerFiles)) {
        return ServerKeptFileName(fileName);
    }
    const auto file = MakeSafePathComponent(fileName);
    if (!file) {
        return std::nullopt;
    }
    const auto account = MakeSafePathComponent(SessionAccountName());
    const auto shard = MakeSafePathComponent(SessionShardName());
    const auto safeCharacter = MakeSafePathComponent(SafeFileName(SessionCharacterName()));
    // An empty account name ends here too, as MakeSafePathComponent refuses it; the path never has
    // an empty folder name.
    if (!account || !shard || !safeCharacter) {
        return std::nullopt;
    }
    return "Desktop/" + *account + "/" + *shard + "/" + *safeCharacter + "/" + *file;
}
