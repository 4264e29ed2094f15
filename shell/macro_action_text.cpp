/*
 * Turns one action line of the macros file into a MacroAction and back into text. Reading decodes
 * the bytes, splits them at spaces, finds the action by its first word and turns the rest into an
 * index, a spell id or kept text. Writing looks up the same name tables by index, so their order
 * ties the file, the stored arguments and the code that runs the actions together. Skill and spell
 * names come from tables that have to be loaded before a line is parsed.
 */
#include "shell/macro_action_text.h"

#include "core/ascii_case.h"
#include "core/wide_text.h"
#include "resources/skill_names.h"
#include "windows/books/spell_table.h"

#include <array>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

// Indexed by the MacroActionId value, so a new id needs its name at the same place. One name too
// few still compiles and leaves a null pointer at the end, which FindActionId would then compare
// with.
constexpr std::array<const char*, MacroActionIdCount> ActionNames = {
    "NULL",
    "Say",
    "Emote",
    "Whisper",
    "Yell",
    "Walk",
    "War/Peace",
    "Paste",
    "Open",
    "Close",
    "Minimize",
    "Maximize",
    "OpenDoor",
    "UseSkill",
    "LastSkill",
    "CastSpell",
    "LastSpell",
    "LastObject",
    "Bow",
    "Salute",
    "QuitGame",
    "AllNames",
    "LastTarget",
    "TargetSelf",
    "Arm/Disarm",
    "WaitForTarg",
    "TargetNext",
    "AttackLast",
    "Delay",
    "CircleTrans",
    "Command",
    "CloseGumps",
    "AlwaysRun",
    "SaveDesktop",
    "KillGumpOpen",
    "PrimaryAbility",
    "SecondaryAbility",
    "EquipLastWeapon",
    "SetUpdateRange",
    "ModifyUpdateRange",
    "IncreaseUpdateRange",
    "DecreaseUpdateRange",
    "MaxUpdateRange",
    "MinUpdateRange",
    "DefaultUpdateRange",
    "UpdateRangeInfo",
    "EnableRangeColor",
    "DisableRangeColor",
    "ToggleRangeColor",
    "InvokeVirtue",
};

// The position is the window number kept in MacroAction::argument: Mail is 9 and PartyChat 11, for
// example. Reordering changes which window a file line acts on.
constexpr std::array<const char*, MacroWindowCount> WindowNames = {
    "Configuration",
    "Paperdoll",
    "Status",
    "Journal",
    "Skills",
    "MageSpellbook",
    "Chat",
    "Backpack",
    "Overview",
    "Mail",
    "PartyManifest",
    "PartyChat",
    "NecroSpellbook",
    "PaladinSpellbook",
    "CombatBook",
    "BushidoSpellbook",
    "NinjitsuSpellbook",
    "Guild",
};

// Clockwise from NW = 0, so E is 3 and W is 7.
constexpr std::array<const char*, MacroDirectionCount> DirectionNames = {"NW", "N", "NE", "E",
                                                                         "SE", "S", "SW", "W"};

// Stored one higher than the position here, so that 0 can mean no virtue: Honor is 1, Valor is 3.
constexpr std::array<const char*, 3> VirtueNames = {"Honor", "Sacrifice", "Valor"};

// The file may say plain "Spellbook"; it is read as entry 5 of WindowNames and written back as
// "MageSpellbook".
constexpr int SpellbookAliasWindow = 5;
// The longest line the reader keeps, as ReadTextLine keeps it.
constexpr size_t MaxLineBytes = 254;

// The line's text: UTF-16LE after "+" (up to its first NUL unit), else the 8-bit bytes widened.
std::u16string LineText(std::span<const char> line) {
    // Two spare bytes past the longest line keep the looks at bytes[0] and bytes[2], and the last
    // write of the loop below at offset 254, inside the array.
    std::array<uint8_t, MaxLineBytes + 2> bytes{};
    const size_t length = std::min(line.size(), MaxLineBytes);
    std::memcpy(bytes.data(), line.data(), length);
    if (length == 0 || bytes[0] != '+') {
        return WidenedText(std::string_view(line.data(), strnlen(line.data(), length)));
    }
    // A space as the high byte of the first unit marks text whose high bytes hold spaces instead
    // of zeros: "+S a y " has to read as "Say". Every high byte is cleared then, not just those
    // that are spaces.
    if (length > 2 && bytes[2] == ' ') {
        for (size_t offset = 2; offset <= MaxLineBytes; offset += 2) {
            bytes[offset] = 0;
        }
    }
    // Only whole units that lie inside the stored bytes; an odd last byte is dropped.
    std::u16string text;
    // The "+" is not part of a unit: 7 bytes give (7 - 1) / 2 = 3 units, and a full line of 254
    // gives 126.
    const size_t unitCount = (length - 1) / 2;
    for (size_t unitIndex = 0; unitIndex < unitCount; ++unitIndex) {
        const size_t offset = 1 + 2 * unitIndex;
        const auto unit = static_cast<char16_t>(bytes[offset] | (bytes[offset + 1] << 8));
        if (unit == 0) {
            break;
        }
        text.push_back(unit);
    }
    return text;
}

// Runs of spaces give no empty words, so leading, doubled and trailing spaces do not shift the
// word positions ParseMacroAction relies on.
std::vector<std::u16string> SplitWords(std::u16string_view text) {
    std::vector<std::u16string> words;
    size_t start = 0;
    while (start < text.size()) {
        if (text[start] == u' ') {
            ++start;
            continue;
        }
        size_t end = text.find(u' ', start);
        if (end == std::u16string_view::npos) {
            end = text.size();
        }
        words.emplace_back(text.substr(start, end - start));
        start = end;
    }
    return words;
}

// Puts one space between words whatever the line had, so "Say a   b" keeps "a b" as its text. A
// first past the end gives an empty string.
std::u16string JoinWords(const std::vector<std::u16string>& words, size_t first) {
    std::u16string joined;
    for (size_t index = first; index < words.size(); ++index) {
        if (!joined.empty()) {
            joined.push_back(u' ');
        }
        joined += words[index];
    }
    return joined;
}

// Two names outside the table are accepted and map to the ability actions, which FormatMacroAction
// then writes under their table names. The search starts at 1, so "NULL" counts as unknown; found
// tells that apart from the returned Null.
MacroActionId FindActionId(const std::string& name, bool& found) {
    found = true;
    if (name == "WresDisarm") {
        return MacroActionId::PrimaryAbility;
    }
    if (name == "WresStun") {
        return MacroActionId::SecondaryAbility;
    }
    for (int32_t id = 1; id < MacroActionIdCount; ++id) {
        if (name == ActionNames[static_cast<size_t>(id)]) {
            return static_cast<MacroActionId>(id);
        }
    }
    found = false;
    return MacroActionId::Null;
}

template <size_t N> int32_t IndexOf(const std::array<const char*, N>& names, const std::string& word) {
    for (size_t index = 0; index < N; ++index) {
        if (word == names[index]) {
            return static_cast<int32_t>(index);
        }
    }
    return 0;
}

// The comparison is exact, case included. A name may fill its slot without a NUL, hence strnlen.
// No match gives 0, which is also the first skill's index.
int32_t SkillIndexByName(const std::string& name) {
    const SkillNameTable& skills = SkillNames();
    const int32_t count = std::min(skills.count, SkillNameTable::MaxSkills);
    for (int32_t index = 0; index < count; ++index) {
        const auto& slot = skills.names[static_cast<size_t>(index)];
        if (name == std::string_view(slot.data(), strnlen(slot.data(), slot.size()))) {
            return index;
        }
    }
    return 0;
}

int32_t SpellIdByName(const std::string& name) {
    const int count = GetSpellCount();
    for (int index = 0; index < count; ++index) {
        const int id = GetSpellIdByIndex(index);
        const char* spellName = GetSpellName(id);
        if (spellName != nullptr && name == spellName) {
            return id;
        }
    }
    return 0;
}

std::string SkillName(int32_t index) {
    const SkillNameTable& skills = SkillNames();
    if (index < 0 || index >= SkillNameTable::MaxSkills) {
        return {};
    }
    const auto& slot = skills.names[static_cast<size_t>(index)];
    return std::string(slot.data(), strnlen(slot.data(), slot.size()));
}

} // namespace

const char* MacroActionName(MacroActionId id) {
    const auto index = static_cast<int32_t>(id);
    return index >= 0 && index < MacroActionIdCount ? ActionNames[static_cast<size_t>(index)] : "";
}

const char* MacroWindowName(int window) {
    return window >= 0 && window < MacroWindowCount ? WindowNames[static_cast<size_t>(window)] : "";
}

const char* MacroDirectionName(int direction) {
    return direction >= 0 && direction < MacroDirectionCount ? DirectionNames[static_cast<size_t>(direction)]
                                                             : "";
}

// ParseMacroAction keeps the remaining words of these actions as text. The numbers of Delay and
// the two range actions stay text too and are converted when the action runs.
bool MacroActionHasText(MacroActionId id) {
    switch (id) {
    case MacroActionId::Say:
    case MacroActionId::Emote:
    case MacroActionId::Whisper:
    case MacroActionId::Yell:
    case MacroActionId::Delay:
    case MacroActionId::SetUpdateRange:
    case MacroActionId::ModifyUpdateRange:
        return true;
    default:
        return false;
    }
}

bool ParseMacroAction(std::span<const char> line, MacroAction& action) {
    action = MacroAction{};
    const std::vector<std::u16string> words = SplitWords(LineText(line));
    const auto word = [&words](size_t index) {
        return index < words.size() ? NarrowedText(words[index]) : std::string();
    };
    bool found = false;
    const MacroActionId id = FindActionId(word(0), found);
    if (!found) {
        return false;
    }
    action.id = id;
    switch (id) {
    case MacroActionId::Walk:
        action.argument = IndexOf(DirectionNames, word(1));
        break;
    case MacroActionId::Open:
    case MacroActionId::Close:
    case MacroActionId::Minimize:
    case MacroActionId::Maximize:
        action.argument = word(1) == "Spellbook" ? SpellbookAliasWindow : IndexOf(WindowNames, word(1));
        break;
    case MacroActionId::UseSkill:
        action.argument = SkillIndexByName(NarrowedText(JoinWords(words, 1)));
        break;
    case MacroActionId::CastSpell:
        action.argument = SpellIdByName(NarrowedText(JoinWords(words, 1)));
        break;
    // Every word but LeftHand, a missing one too, means the right hand (2).
    case MacroActionId::ArmDisarm:
        action.argument = EqualsNoCase(word(1), "LeftHand") ? 1 : 2;
        break;
    case MacroActionId::InvokeVirtue:
        action.argument = 0;
        for (size_t index = 0; index < VirtueNames.size(); ++index) {
            if (EqualsNoCase(word(1), VirtueNames[index])) {
                action.argument = static_cast<int32_t>(index + 1);
            }
        }
        break;
    default:
        if (MacroActionHasText(id)) {
            action.text = std::make_unique<std::u16string>(JoinWords(words, 1));
        }
        break;
    }
    return true;
}

// Inverse of ParseMacroAction up to spacing and alternative names: Walk with argument 3 gives
// "Walk E", which reads back as 3. An action without an argument ends in the space after its name,
// which SplitWords drops on reading.
std::u16string FormatMacroAction(const MacroAction& action) {
    std::u16string out = WidenedText(MacroActionName(action.id));
    out.push_back(u' ');
    switch (action.id) {
    case MacroActionId::Walk:
        out += WidenedText(MacroDirectionName(action.argument));
        break;
    case MacroActionId::Open:
    case MacroActionId::Close:
    case MacroActionId::Minimize:
    case MacroActionId::Maximize:
        out += WidenedText(MacroWindowName(action.argument));
        break;
    case MacroActionId::UseSkill:
        out += WidenedText(SkillName(action.argument));
        break;
    case MacroActionId::CastSpell:
        if (const char* name = GetSpellName(action.argument)) {
            out += WidenedText(name);
        }
        break;
    case MacroActionId::ArmDisarm:
        out += action.argument == 1 ? u"LeftHand" : u"RightHand";
        break;
    case MacroActionId::InvokeVirtue:
        if (action.argument >= 1 && action.argument <= 3) {
            out += WidenedText(VirtueNames[static_cast<size_t>(action.argument - 1)]);
        }
        break;
    default:
        if (action.text) {
            out += *action.text;
        }
        break;
    }
    return out;
}
