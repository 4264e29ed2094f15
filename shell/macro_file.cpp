/*
 * Reads the macros file into MacroList and writes the list back. In the file a macro is a key
 * line, its action lines and an end line; the end line is also where reading picks up again after
 * a line it can't use. LoadMacros prefers the character's own file to the shared one and notes how
 * the read went, and SaveMacros decides from that note whether it may write. So a load has to come
 * before the first save, and the key names before the macros, since key lines are matched against
 * them.
 */
#include "shell/macro_file.h"

#include "core/atomic_file.h"
#include "core/hook_tables.h"
#include "core/report.h"
#include "platform/key_names.h"
#include "resources/skill_names.h"
#include "resources/text_lines.h"
#include "settings/settings_paths.h"
#include "shell/macro_action_text.h"
#include "shell/macro_list.h"
#include "shell/macro_player.h"
#include "shell/macros.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

namespace {

constexpr const char* MacrosFileName = "macros.txt";
constexpr const char* KeyNamesFileName = "keynames.txt";
constexpr std::string_view EndOfMacro = "########";
constexpr size_t MaxLineBytes = 254;
constexpr uint32_t PreviousKeyStateBit = 1u << 30;

// The lines as the line reader ends them, at most 254 bytes kept. Bytes stay raw, NULs included, so
// UTF-16 action lines keep their length.
std::vector<std::string_view> SplitLines(std::string_view contents) {
    std::vector<std::string_view> lines;
    ForEachTextLine(contents, MaxLineBytes, [&lines](std::string_view line) { lines.push_back(line); });
    return lines;
}

bool IsEndOfMacro(std::string_view line) {
    return line.starts_with(EndOfMacro);
}

struct KeyLine {
    uint32_t scanCode = 0;
    int32_t ctrl = 0, alt = 0, shift = 0;
};

// Splits a key line from its end: in "F10 1 0 1" the last three 0 or 1 characters start at
// position 4, and what stands before the blank in front of them is "F10". The name must equal an
// entry of KeyNameTable exactly; its position there is the scan code.
std::optional<KeyLine> ParseKeyLine(std::string_view raw) {
    const std::string line(raw.substr(0, strnlen(raw.data(), raw.size())));
    // The flags are the last three "0" or "1" characters; a key name may end in digits (F10).
    size_t flagsStart = 0;
    int found = 0;
    // Stopping at index 1 leaves at least one character before the flags, so flagsStart - 1 can't
    // wrap below 0.
    for (size_t index = line.size(); index > 1 && found < 3; --index) {
        const char c = line[index - 1];
        if (c == '0' || c == '1') {
            ++found;
            flagsStart = index - 1;
        }
    }
    if (found < 3) {
        return std::nullopt;
    }
    const std::string name = line.substr(0, flagsStart - 1);
    const auto& names = KeyNameTable();
    for (size_t code = 0; code < names.size(); ++code) {
        // Scan codes without a name are passed over; otherwise a line with an empty name would
        // match the first of them.
        if (!names[code].empty() && names[code] == name) {
            KeyLine key;
            key.scanCode = static_cast<uint32_t>(code);
            int flags[3] = {0, 0, 0};
            std::sscanf(line.c_str() + flagsStart, "%d %d %d", &flags[0], &flags[1], &flags[2]);
            key.ctrl = flags[0] != 0 ? 1 : 0;
            key.alt = flags[1] != 0 ? 1 : 0;
            key.shift = flags[2] != 0 ? 1 : 0;
            return key;
        }
    }
    return std::nullopt;
}

// Writes as a Windows text-mode stream would, with a carriage return before each newline byte. It
// works on bytes, not on characters: U+010A, stored as 0A 01, comes out as 0D 0A 01.
void AppendTextModeBytes(std::string& out, const void* data, size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    for (size_t index = 0; index < size; ++index) {
        if (bytes[index] == '\n') {
            out.push_back('\r');
        }
        out.push_back(bytes[index]);
    }
}

std::optional<std::string> CharacterMacrosName() {
    return PerCharacterFileName(MacrosFileName);
}

// What the last read found, so that a save never puts an empty list in place of macros the program
// could not read.
struct MacrosFileState {
    // Refused stands for a file that could not be read or gave no macro from its text; it blocks
    // saving until another load. Missing and Read both allow a save.
    enum class Source { Missing, Read, Refused };
    Source source = Source::Missing;
    std::string refusedPath;
    // The list as it stood after the read, in the form a save writes.
    std::string asRead;
    bool unsavedChangeReported = false;
};

MacrosFileState& TheMacrosFileState() {
    return ContextObject<MacrosFileState>();
}

bool HasTextBeyondLineEnds(std::string_view contents) {
    return contents.find_first_not_of(" \t\r\n") != std::string_view::npos;
}

// Call it when the list is in its final state for this load. The list is kept as SerializeMacros
// writes it, not as the file had it, so a difference in spacing or name spelling alone does not
// look like a change.
void RememberRead(MacrosFileState::Source source, std::string refusedPath = {}) {
    MacrosFileState& state = TheMacrosFileState();
    state.source = source;
    state.refusedPath = std::move(refusedPath);
    state.asRead = SerializeMacros();
}

} // namespace

void LoadKeyNames() {
    auto& names = KeyNameTable();
    // Emptied first: if the file can't be read, no key line matches any more and LoadMacros
    // refuses a macros file that holds text.
    names.fill({});
    const auto path = FindSettingsFile(KeyNamesFileName);
    const auto contents = path ? ReadWholeFile(*path, TextTableFile) : std::nullopt;
    if (!contents) {
        return;
    }
    const std::vector<std::string_view> lines = SplitLines(*contents);
    // The position of a line is the scan code it names, the first line being 0.
    for (size_t index = 0; index < names.size() && index < lines.size(); ++index) {
        const std::string_view line = lines[index];
        names[index] = std::string(line.substr(0, strnlen(line.data(), line.size())));
    }
}

// A key line that does not parse loses its whole macro. An action that does not parse, or one
// beyond MaxActions, ends its macro there: the actions before it are kept and reading goes on
// after the end line.
void ParseMacros(std::string_view contents) {
    // The player may be in the middle of a macro that clear() destroys.
    StopMacroPlayer();
    auto& list = MacroList();
    list.clear();
    const std::vector<std::string_view> lines = SplitLines(contents);
    size_t next = 0;
    const auto skipPastEndOfMacro = [&] {
        while (next < lines.size() && !IsEndOfMacro(lines[next++])) {
        }
    };
    while (next < lines.size()) {
        const std::string_view line = lines[next++];
        if (line.empty()) {
            continue;
        }
        const std::optional<KeyLine> key = ParseKeyLine(line);
        if (!key) {
            skipPastEndOfMacro();
            continue;
        }
        auto macro = std::make_unique<Macro>();
        macro->virtualKey = platform::VirtualKeyForScanCode(key->scanCode);
        // The scan code sits from bit 16 up, as in a Windows key message: code 0x3B gives
        // 0x3B0000.
        macro->keyField = key->scanCode << 16;
        macro->ctrl = key->ctrl;
        macro->alt = key->alt;
        macro->shift = key->shift;
        Macro& filling = *macro;
        list.push_back(std::move(macro));
        while (next < lines.size()) {
            const std::string_view actionLine = lines[next++];
            if (IsEndOfMacro(actionLine)) {
                break;
            }
            if (filling.actionCount >= Macro::MaxActions ||
                !ParseMacroAction(actionLine, filling.actions[static_cast<size_t>(filling.actionCount)])) {
                skipPastEndOfMacro();
                break;
            }
            ++filling.actionCount;
        }
    }
}

std::string SerializeMacros() {
    std::string out;
    for (const auto& macro : MacroList()) {
        // Bit 30 tells whether the key was already down, not which key it is, so it is masked out
        // before the name is looked up.
        const std::string name = platform::KeyNameForKeyField(macro->keyField & ~PreviousKeyStateBit);
        char keyLine[64];
        std::snprintf(keyLine, sizeof keyLine, "%s %d %d %d\r\n", name.c_str(), macro->ctrl, macro->alt,
                      macro->shift);
        out += keyLine;
        const int32_t count = std::clamp(macro->actionCount, 0, Macro::MaxActions);
        for (int32_t index = 0; index < count; ++index) {
            const MacroAction& action = macro->actions[static_cast<size_t>(index)];
            // A NULL action would end the macro on the next read and take every later action with it.
            if (action.id == MacroActionId::Null) {
                continue;
            }
            out.push_back('+');
            // Low byte first, as the action parser reads it: the W of "Walk E" becomes 57 00, and
            // the line takes 1 + 2 * 6 = 13 bytes before its line end.
            for (const char16_t unit : FormatMacroAction(action)) {
                const uint8_t bytes[2] = {static_cast<uint8_t>(unit & 0xFF), static_cast<uint8_t>(unit >> 8)};
                AppendTextModeBytes(out, bytes, sizeof bytes);
            }
            out += "\r\n";
        }
        out += "########\r\n";
    }
    return out;
}

void LoadMacros() {
    StopMacroPlayer();
    MacroList().clear();
    if (SkillNames().count != 0) {
        LoadSkillNames();
    }
    LoadKeyNames();
    std::optional<std::string> path;
    if (const auto name = CharacterMacrosName()) {
        path = FindSettingsFile(*name);
    }
    if (!path) {
        path = FindSettingsFile(MacrosFileName);
    }
    if (!path) {
        RememberRead(MacrosFileState::Source::Missing);
        return;
    }
    platform::FileRefusal refusal = platform::FileRefusal::None;
    const auto contents = ReadWholeFile(*path, ProgramFile, &refusal);
    if (!contents) {
        // A file that vanished between the search and the read counts as missing, so a later save
        // may create it.
        const bool missing = refusal == platform::FileRefusal::Missing;
        RememberRead(missing ? MacrosFileState::Source::Missing : MacrosFileState::Source::Refused,
                     missing ? std::string() : *path);
        return;
    }
    ParseMacros(*contents);
    // Text of which not one macro reads (another program's bytes, or key names that are missing) is
    // still the player's: it is kept as it is.
    if (MacroList().empty() && HasTextBeyondLineEnds(*contents)) {
        ReportError("'%s' holds no macro that can be read; it is left as it is.\n", path->c_str());
        RememberRead(MacrosFileState::Source::Refused, *path);
        return;
    }
    RememberRead(MacrosFileState::Source::Read);
}

bool SaveMacros() {
    const std::string contents = SerializeMacros();
    MacrosFileState& state = TheMacrosFileState();
    const bool changed = contents != state.asRead;
    if (state.source == MacrosFileState::Source::Refused) {
        if (changed && !state.unsavedChangeReported) {
            state.unsavedChangeReported = true;
            ReportError("The macros are not saved: '%s' could not be read and is left as it is.\n",
                        state.refusedPath.c_str());
        }
        return false;
    }
    // With no file and no change there is nothing to keep, so none is created.
    if (state.source == MacrosFileState::Source::Missing && !changed) {
        return true;
    }
    bool written = false;
    if (const auto name = CharacterMacrosName()) {
        written = WriteFileAtomically(SettingsWritePath(*name), contents, ProgramFile, false);
    }
    written = written || WriteFileAtomically(SettingsWritePath(MacrosFileName), contents, ProgramFile);
    if (written) {
        // The written text becomes the new baseline. After a failed write the old one stays, so
        // the change still counts as unsaved.
        state.source = MacrosFileState::Source::Read;
        state.asRead = contents;
    }
    return written;
}
