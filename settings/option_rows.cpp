/*
 * Holds the option store's access point and the constant table that describes the options. A row
 * carries no current value: it has member pointers into OptionValues or an accessor, and
 * EffectiveValue, NumberOf and ChoiceOf join it with the live object to read one. Rows are found
 * in three ways: by a query that may be just the start of a name, by the whole key of a
 * preferences file, or by the address of a variable. In all three the first match from the top
 * wins, so the order of the rows is part of the behaviour.
 */
#include "settings/option_rows.h"

#include "core/ascii_case.h"
#include "core/hook_tables.h"
#include "core/wide_text.h"
#include "settings/option_change_actions.h"

#include <string>

// The reference has to lead to the live object, because RowOfVariable compares the addresses of
// its members; a member of a copied OptionValues matches no row.
OptionValues& TheOptionValues() {
    return ContextObject<OptionValues>();
}

// Assigns over the existing object, so its address and references to its members stay good. The
// new values come from OptionValues itself: the rows' defaultValue is not consulted, no whenSet or
// whenRead action runs, and no subscriber is told. State kept outside the store, such as the popup
// help settings, therefore stays as it was.
void ResetOptionValues() {
    TheOptionValues() = OptionValues{};
}

namespace {

// How the item property window shows a list, by number: at its icon, always up, following the
// pointer, on a single click.
constexpr const char* PropertyDisplayChoices[] = {"At Icon", "Always Up", "Follow Mouse", "Single Click"};

// Rows of one type keep the order in which a query by a start of a name finds them, and the order in
// which the configuration writer writes them: booleans, next-start booleans, colours and hues,
// integers, fonts, texts. One line per row, so that each option reads as one line.
// clang-format off
constexpr OptionRow Rows[] = {
    {.name = "Sound", .type = OptionType::Bool, .flag = &OptionValues::sound, .defaultValue = 1, .fileRules = FromServer},
    {.name = "Music", .type = OptionType::Bool, .flag = &OptionValues::music, .defaultValue = 1, .fileRules = FromServer},
    {.name = "Footsteps", .type = OptionType::Bool, .flag = &OptionValues::footsteps, .defaultValue = 1, .fileRules = FromServer},
    {.name = "AllowPathfind", .type = OptionType::Bool, .flag = &OptionValues::allowPathfind, .defaultValue = 1, .fileRules = FromServer},
    {.name = "HoldTabForCombat", .type = OptionType::Bool, .flag = &OptionValues::holdTabForCombat, .defaultValue = 1, .fileRules = FromServer},
    {.name = "OffsetGumps", .type = OptionType::Bool, .flag = &OptionValues::offsetGumps, .defaultValue = 1, .fileRules = FromServer},
    {.name = "AutoArrangeMinimized", .type = OptionType::Bool, .flag = &OptionValues::autoArrangeMinimized, .defaultValue = 1, .fileRules = FromServer},
    {.name = "AssumePlayAsGhost", .type = OptionType::Bool, .flag = &OptionValues::assumePlayAsGhost, .fileRules = FromServer},
    {.name = "UseCircleTrans", .type = OptionType::Bool, .flag = &OptionValues::useCircleTrans, .fileRules = FromServer},
    {.name = "ScaleBarkTimes", .type = OptionType::Bool, .flag = &OptionValues::scaleBarkTimes, .defaultValue = 1, .fileRules = FromServer},
    {.name = "FrameSkipping", .type = OptionType::Bool, .flag = &OptionValues::frameSkipping, .fileRules = FromServer},
    {.name = "NotorietyQuery", .type = OptionType::Bool, .flag = &OptionValues::notorietyQuery, .defaultValue = 1, .fileRules = FromServer},
    {.name = "ShowIntroAnim", .type = OptionType::Bool, .flag = &OptionValues::showIntroAnim, .fileRules = FromServer},
    {.name = "OrderCacheOnStartup", .type = OptionType::Bool, .flag = &OptionValues::orderCacheOnStartup},
    {.name = "SaveJournal", .type = OptionType::Bool, .flag = &OptionValues::saveJournal},
    {.name = "JournalSaveUnicode", .type = OptionType::Bool, .flag = &OptionValues::journalSaveUnicode},
    {.name = "RememberAcctPW", .type = OptionType::Bool, .flag = &OptionValues::rememberAcctPW, .fileRules = MainFileOnly | AccountKey},
    {.name = "GlobalQueue", .type = OptionType::Bool, .flag = &OptionValues::globalQueue, .spelling = FileSpelling::OnlyTurnsOn, .fileRules = MainFileOnly},
    {.name = "FilterPWOn", .type = OptionType::Bool, .flag = &OptionValues::filterPWOn},
    {.name = "ObscenityFilter", .type = OptionType::Bool, .flag = &OptionValues::obscenityFilter, .defaultValue = 1},
    {.name = "FullScreen", .type = OptionType::Bool, .flag = &OptionValues::fullScreen, .fileRules = FromServer | PerCharacterWhenServerKept},
    {.name = "UseToolTips", .type = OptionType::Bool, .flag = &OptionValues::useToolTips, .defaultValue = 1, .fileRules = FromServer},
    {.name = "PopupHelpEnabled", .type = OptionType::Bool, .flag = &OptionValues::popupHelpEnabled, .defaultValue = 1, .spelling = FileSpelling::AnyTurnsOff, .fileRules = FromServer, .whenSet = DisablePopupHelp, .whenRead = ReadPopupHelpKey},
    {.name = "PopupHelpSticky", .type = OptionType::Bool, .flag = &OptionValues::popupHelpSticky, .spelling = FileSpelling::OnYesTrueOr1, .fileRules = FromServer, .whenSet = SetPopupHelpSticky, .whenRead = ReadPopupHelpSticky},
    {.name = "PopupHelpPersistant", .type = OptionType::Bool, .flag = &OptionValues::popupHelpPersistant, .defaultValue = 1, .spelling = FileSpelling::UnlessNoOffFalseOr0, .fileRules = FromServer, .whenSet = SetPopupHelpPersistent, .whenRead = ReadPopupHelpPersistent},
    {.name = "TranslationServer", .type = OptionType::Bool, .flag = &OptionValues::translationServer, .spelling = FileSpelling::OnYesTrueOr1, .fileRules = MainFileOnly},
    {.name = "TranslationServerAutomatic", .type = OptionType::Bool, .flag = &OptionValues::translationServerAutomatic, .defaultValue = 1, .spelling = FileSpelling::OnYesTrueOr1, .fileRules = FromServer},
    {.name = "ColoredLighting", .type = OptionType::Bool, .flag = &OptionValues::coloredLighting, .defaultValue = 1, .fileRules = FromServer},
    {.name = "ShadedFonts", .type = OptionType::Bool, .flag = &OptionValues::shadedFonts, .fileRules = FromServer},
    {.name = "ShowIncomingNames", .type = OptionType::Bool, .flag = &OptionValues::showIncomingNames, .defaultValue = 1, .fileRules = FromServer},
    {.name = "StatReport", .type = OptionType::Bool, .flag = &OptionValues::statReport, .defaultValue = 1, .fileRules = FromServer},
    {.name = "DarkNights", .type = OptionType::Bool, .flag = &OptionValues::darkNights, .fileRules = FromServer},
    {.name = "AlwaysRun", .type = OptionType::Bool, .flag = &OptionValues::alwaysRun, .fileRules = FromServer},
    {.name = "NewbieDesktop", .type = OptionType::Bool, .flag = &OptionValues::newbieDesktop, .fileRules = FromServer},
    {.name = "TreeCanopies", .type = OptionType::Bool, .flag = &OptionValues::treeCanopies, .fileRules = FromServer},
    {.name = "Desolation", .type = OptionType::Bool, .flag = &OptionValues::desolation, .defaultValue = 1, .fileRules = FromServer},
    {.name = "CombatMusic", .type = OptionType::Bool, .flag = &OptionValues::combatMusic, .defaultValue = 1, .fileRules = FromServer},
    {.name = "ColorOutOfRange", .type = OptionType::Bool, .flag = &OptionValues::colorOutOfRange, .defaultValue = 1, .fileRules = FromServer},
    {.name = "ShiftForContext", .type = OptionType::Bool, .flag = &OptionValues::shiftForContext, .fileRules = FromServer},
    {.name = "DisableMenubar", .type = OptionType::Bool, .flag = &OptionValues::disableMenubar, .fileRules = FromServer},
    {.name = "ItemPropsIcon", .type = OptionType::Bool, .flag = &OptionValues::itemPropsIcon, .defaultValue = 1, .fileRules = FromServer},
    {.name = "CollectMetrics", .type = OptionType::Bool, .flag = &OptionValues::collectMetrics, .defaultValue = 1},
    {.name = "ObjectHandles", .type = OptionType::Bool, .flag = &OptionValues::objectHandles, .defaultValue = 1, .fileRules = FromServer},
    {.name = "Sound8Bit", .type = OptionType::NextStartBool, .flag = &OptionValues::sound8Bit, .nextStart = &OptionValues::sound8BitChoice, .fileRules = FromServer},
    {.name = "ReverseSpeakers", .type = OptionType::NextStartBool, .flag = &OptionValues::reverseSpeakers, .nextStart = &OptionValues::reverseSpeakersChoice, .fileRules = FromServer},
    {.name = "UnicodeSpeech", .type = OptionType::NextStartBool, .flag = &OptionValues::unicodeSpeech, .nextStart = &OptionValues::unicodeSpeechChoice, .fileRules = FromServer},
    {.name = "MouseThread", .type = OptionType::NextStartBool, .flag = &OptionValues::mouseThread, .nextStart = &OptionValues::mouseThreadChoice, .defaultValue = 1, .spelling = FileSpelling::OnYesOrFast, .fileRules = FromServer},
    {.name = "PageFlip", .type = OptionType::NextStartBool, .flag = &OptionValues::pageFlip, .nextStart = &OptionValues::pageFlipChoice, .defaultValue = 1, .fileRules = FromServer, .whenRead = ReadPageFlip},
    {.name = "GDIFullScreen", .type = OptionType::NextStartBool, .flag = &OptionValues::gdiFullScreen, .nextStart = &OptionValues::gdiFullScreenChoice, .fileRules = FromServer, .whenRead = ReadGdiFullScreen},
    {.name = "Use565", .type = OptionType::NextStartBool, .flag = &OptionValues::use565, .nextStart = &OptionValues::use565Choice, .fileRules = FromServer, .fileKey = "use565"},
    {.name = "EnableMessenger", .type = OptionType::NextStartBool, .flag = &OptionValues::enableMessenger, .nextStart = &OptionValues::enableMessengerChoice, .defaultValue = 1, .spelling = FileSpelling::OnYesOrTrue, .fileRules = FromServer},
    {.name = "QXMessengerPing", .type = OptionType::NextStartBool, .flag = &OptionValues::qxMessengerPing, .nextStart = &OptionValues::qxMessengerPingChoice, .defaultValue = 1, .spelling = FileSpelling::OnYesOrTrue, .fileRules = FromServer},
    {.name = "ChatColorInput", .type = OptionType::Colour, .number = &OptionValues::chatColorInput, .defaultValue = 0x7BDE, .fileRules = FromServer},
    {.name = "ChatColorMenuOption", .type = OptionType::Colour, .number = &OptionValues::chatColorMenuOption, .defaultValue = 0x7FE0, .fileRules = FromServer},
    {.name = "ChatColorName", .type = OptionType::Colour, .number = &OptionValues::chatColorName, .defaultValue = 0x3DE0, .fileRules = FromServer},
    {.name = "ChatColorText", .type = OptionType::Colour, .number = &OptionValues::chatColorText, .defaultValue = 0x7FE0, .fileRules = FromServer},
    {.name = "ChatColorMutedName", .type = OptionType::Colour, .number = &OptionValues::chatColorMutedName, .defaultValue = 0x000F, .fileRules = FromServer},
    {.name = "ChatColorMutedText", .type = OptionType::Colour, .number = &OptionValues::chatColorMutedText, .defaultValue = 0x001F, .fileRules = FromServer},
    {.name = "ChatColorOpsName", .type = OptionType::Colour, .number = &OptionValues::chatColorOpsName, .defaultValue = 0x3C0F, .fileRules = FromServer},
    {.name = "ChatColorOpsText", .type = OptionType::Colour, .number = &OptionValues::chatColorOpsText, .defaultValue = 0x7C1F, .fileRules = FromServer},
    {.name = "ChatColorSelfName", .type = OptionType::Colour, .number = &OptionValues::chatColorSelfName, .defaultValue = 0x3DEF, .fileRules = FromServer},
    {.name = "ChatColorSelfText", .type = OptionType::Colour, .number = &OptionValues::chatColorSelfText, .defaultValue = 0x7FFF, .fileRules = FromServer},
    {.name = "ChatColorSystemMessage", .type = OptionType::Colour, .number = &OptionValues::chatColorSystemMessage, .defaultValue = 0x03E0, .fileRules = FromServer},
    {.name = "ChatColorTextBackground", .type = OptionType::Colour, .number = &OptionValues::chatColorTextBackground, .fileRules = FromServer},
    {.name = "ChatColorInputBackground", .type = OptionType::Colour, .number = &OptionValues::chatColorInputBackground, .fileRules = FromServer},
    {.name = "ChatColorUserListBackground", .type = OptionType::Colour, .number = &OptionValues::chatColorUserListBackground, .fileRules = FromServer},
    {.name = "ChatColorConferenceMenuBackground", .type = OptionType::Colour, .number = &OptionValues::chatColorConferenceMenuBackground, .defaultValue = 0x0C63, .fileRules = FromServer},
    {.name = "ChatColorCommandMenuBackground", .type = OptionType::Colour, .number = &OptionValues::chatColorCommandMenuBackground, .defaultValue = 0x0C63, .fileRules = FromServer},
    {.name = "ChatColorDialogBackground", .type = OptionType::Colour, .number = &OptionValues::chatColorDialogBackground, .fileRules = FromServer},
    {.name = "ToolTipTextColor", .type = OptionType::Colour, .number = &OptionValues::toolTipTextColor, .defaultValue = 0x7FFF, .fileRules = FromServer},
    {.name = "HighlightColorInnocent", .type = OptionType::Hue, .number = &OptionValues::highlightColorInnocent, .defaultValue = 89, .fileRules = FromServer},
    {.name = "HighlightColorFriend", .type = OptionType::Hue, .number = &OptionValues::highlightColorFriend, .defaultValue = 63, .fileRules = FromServer},
    {.name = "HighlightColorCanAttack", .type = OptionType::Hue, .number = &OptionValues::highlightColorCanAttack, .defaultValue = 946, .fileRules = FromServer},
    {.name = "HighlightColorCriminal", .type = OptionType::Hue, .number = &OptionValues::highlightColorCriminal, .defaultValue = 946, .fileRules = FromServer},
    {.name = "HighlightColorEnemy", .type = OptionType::Hue, .number = &OptionValues::highlightColorEnemy, .defaultValue = 144, .fileRules = FromServer},
    {.name = "HighlightColorMurderer", .type = OptionType::Hue, .number = &OptionValues::highlightColorMurderer, .defaultValue = 34, .fileRules = FromServer},
    {.name = "PopupHelpTextColor", .type = OptionType::Colour, .number = &OptionValues::popupHelpTextColor, .defaultValue = 0x7FFF, .fileRules = FromServer},
    {.name = "PartyMessageColor", .type = OptionType::Hue, .number = &OptionValues::partyMessageColor, .defaultValue = 144, .fileRules = FromServer, .whenRead = ReadPartyMessageColor},
    {.name = "%SpeechHue", .type = OptionType::Colour, .fileRules = NotInFile, .exactName = true, .accessor = &SpeechHueAccessor},
    {.name = "%EmoteHue", .type = OptionType::Colour, .fileRules = NotInFile, .exactName = true, .accessor = &EmoteHueAccessor},
    {.name = "%PartyMessageColor", .type = OptionType::Colour, .fileRules = NotInFile, .exactName = true, .accessor = &PartyMessageHueAccessor},
    {.name = "SkillReportDiff", .type = OptionType::Int, .number = &OptionValues::skillReportDiff, .defaultValue = 10, .high = 100, .fileRules = FromServer},
    {.name = "SoundVol", .type = OptionType::Int, .number = &OptionValues::soundVol, .defaultValue = 255, .fileRules = FromServer},
    {.name = "MusicVol", .type = OptionType::Int, .number = &OptionValues::musicVol, .defaultValue = 255, .fileRules = FromServer},
    {.name = "BarkTimeModifier", .type = OptionType::Int, .number = &OptionValues::barkTimeModifier, .defaultValue = 100, .fileRules = FromServer},
    {.name = "CircleTransRadius", .type = OptionType::Int, .number = &OptionValues::circleTransRadius, .defaultValue = 64, .fileRules = FromServer},
    {.name = "ToolTipPreDelay", .type = OptionType::Int, .number = &OptionValues::toolTipPreDelay, .defaultValue = 1000, .low = 100, .fileRules = FromServer},
    {.name = "PopupHelpPreDelay", .type = OptionType::Int, .number = &OptionValues::popupHelpPreDelay, .defaultValue = 1000, .low = 100, .fileRules = FromServer, .whenSet = SetPopupHelpDelay, .whenRead = ReadPopupHelpDelay},
    {.name = "QuestionFlags", .type = OptionType::Int, .number = &OptionValues::questionFlags, .fileRules = FromServer},
    {.name = "HouseCacheSize", .type = OptionType::Int, .number = &OptionValues::houseCacheSize, .defaultValue = 300, .fileRules = FromServer},
    {.name = "ChatFontNumber", .type = OptionType::Font, .number = &OptionValues::chatFontNumber, .defaultValue = 2, .fileRules = FromServer},
    {.name = "BarkFontNumber", .type = OptionType::Font, .number = &OptionValues::barkFontNumber, .fileRules = FromServer},
    {.name = "PopupHelpTextFont", .type = OptionType::Font, .number = &OptionValues::popupHelpTextFont, .defaultValue = 1, .low = 0, .high = 2, .fileRules = FromServer},
    {.name = "ToolTipFont", .type = OptionType::Font, .number = &OptionValues::toolTipFont, .defaultValue = 1, .low = 0, .high = 2, .fileRules = FromServer},
    {.name = "FullScreenRes", .type = OptionType::Text, .text = &OptionValues::fullScreenRes, .defaultText = "640x480", .fileRules = FromServer},
    {.name = "GamePlayWindowSize", .type = OptionType::Text, .text = &OptionValues::gamePlayWindowSize, .defaultText = "640x480", .fileRules = FromServer},
    {.name = "Language", .type = OptionType::Text, .text = &OptionValues::language, .defaultText = "English", .fileRules = WrittenNotRead},
    {.name = "ItemPropsMode", .type = OptionType::Text, .text = &OptionValues::itemPropsMode, .defaultText = PropertyDisplayChoices[2], .choices = PropertyDisplayChoices, .fileRules = FromServer},
};
// clang-format on

bool IsColourType(OptionType type) {
    // Lets FindColourOption search both types as one: "HighlightColorEnemy" is a Hue and
    // "ChatColorText" a Colour, and the same call finds either. The rows with an accessor are of
    // type Colour and are reached this way too.
    return type == OptionType::Colour || type == OptionType::Hue;
}

// Walks the table from the top and returns the first row of an accepted type whose name fits the
// query. As a query may be only the start of a name, the order decides between candidates: among
// the booleans "S" gives Sound, although ScaleBarkTimes and ShowIntroAnim begin with it too. A new
// row placed above an old one can thus take over its short queries. The pointer leads into the
// constant table and stays good for the whole run.
template <typename Accepts> const OptionRow* FindRow(const char16_t* query, Accepts accepts) {
    for (const OptionRow& row : Rows) {
        // The type keeps names with a common beginning apart: "ToolTip" gives ToolTipPreDelay
        // among the integers, ToolTipFont among the fonts and ToolTipTextColor among the colours.
        if (accepts(row.type) && QueryNamesRow(query, row)) {
            return &row;
        }
    }
    return nullptr;
}

// Takes exactly one type, so a search for Bool does not take in NextStartBool: "Sound8Bit" finds
// nothing there, being longer than "Sound" and the start of no other boolean's name.
const OptionRow* FindOfType(const char16_t* query, OptionType type) {
    return FindRow(query, [type](OptionType rowType) { return rowType == type; });
}

// Finds the row that describes a variable by address, not by value, since many options hold equal
// values. The field argument says which member pointer of the rows to follow, and each OptionRowOf
// overload passes the one that fits its type.
template <typename Member, typename Value>
const OptionRow& RowOfVariable(Member OptionRow::*field, const Value& variable) {
    for (const OptionRow& row : Rows) {
        // The null test has to come first: a text row has no flag, a row with an accessor has none
        // of the three pointers, and following a null member pointer is undefined. The nextStart
        // pointers are not compared, so a next-start option is found through its flag.
        if (row.*field != nullptr && &(TheOptionValues().*(row.*field)) == &variable) {
            return row;
        }
    }
    // Every variable of the option values has its row; the table test holds it to that.
    return Rows[0];
}

} // namespace

// The span covers the table itself, not a copy, so a row's address tells its index. EventOfRow in
// settings/option_changed.cpp counts on this, which is why rows are passed by reference or pointer
// and not by value.
std::span<const OptionRow> OptionRows() {
    return Rows;
}

// Use565 is the one row with a fileKey, "use565"; the others go by their name. FindOptionByFileKey
// ignores case, so for finding that row either spelling serves.
const char* FileKeyOf(const OptionRow& row) {
    return row.fileKey != nullptr ? row.fileKey : row.name;
}

// fileRules is a set of bits and a row may carry several, as RememberAcctPW does with MainFileOnly
// and AccountKey. One shared bit is enough for true, so if two rules are passed joined, either of
// them satisfies the test.
bool HasFileRule(const OptionRow& row, OptionFileRule rule) {
    return (row.fileRules & rule) != 0;
}

// True when the query is the start of the name. Both texts are walked in step until the query
// ends, and the letters must agree in case: "Chat" fits "ChatColorInput", "chat" does not.
bool QueryNamesRow(const char16_t* query, const char* rowName) {
    if (query == nullptr) {
        return false;
    }
    // An empty query skips the loop and fits any name, so a finder answers it with the first row
    // of its type that is not exactName: Sound for the booleans, ChatColorInput for the colours. A
    // caller that wants no match for empty text has to test for it beforehand. A null query, by
    // contrast, matches nothing.
    for (; *query != 0; ++query, ++rowName) {
        // A query longer than the name ends here: the sixth letter of "Soundtrack" meets the
        // terminator of "Sound", and nothing beyond it is read.
        if (*rowName == 0 || *query != CharToWide(*rowName)) {
            return false;
        }
    }
    return true;
}

bool QueryNamesRow(const char16_t* query, const OptionRow& row) {
    // Rows marked exactName take no part in the search by a start: "%" and "%Speech" find nothing,
    // while "%SpeechHue" does.
    if (row.exactName) {
        // The null test comes before the view is built, because making a string view from a null
        // pointer is undefined.
        return query != nullptr && std::u16string_view(query) == WidenedText(row.name);
    }
    return QueryNamesRow(query, row.name);
}

// Leaves out the next-start booleans: "MouseThread" gives null here and is found as "MouseThread$"
// through FindNextStartOption.
const OptionRow* FindBoolOption(const char16_t* query) {
    return FindOfType(query, OptionType::Bool);
}

// A next-start option is asked for with a "$" at the end. The mark belongs to the query alone, as
// the names in the table do not carry it; without it the answer is null even when the name is
// right.
const OptionRow* FindNextStartOption(const char16_t* query) {
    if (query == nullptr) {
        return nullptr;
    }
    const std::u16string_view text(query);
    // The test for empty text stays in front, since back() on an empty view is undefined.
    if (text.empty() || text.back() != u'$') {
        return nullptr;
    }
    // The copy gives the shortened query a terminator of its own, which QueryNamesRow needs; a
    // pointer into the original text would still run on to the "$". What is left may be just a
    // start: "Page$" finds PageFlip, and "$" alone leaves an empty query, which gives the first
    // next-start row, Sound8Bit.
    const std::u16string withoutMark(text.substr(0, text.size() - 1));
    return FindOfType(withoutMark.c_str(), OptionType::NextStartBool);
}

// One walk covers both colour types, so table order decides across them: "P" gives
// PopupHelpTextColor, a Colour, ahead of PartyMessageColor, a Hue. "PartyMessageColor" and
// "%PartyMessageColor" are different rows, the first with a variable and the second with an
// accessor.
const OptionRow* FindColourOption(const char16_t* query) {
    return FindRow(query, IsColourType);
}

// The same text can name rows of different types: "Sound" gives SoundVol here and Sound in
// FindBoolOption. A caller that tries several finders gets an answer that depends on which it asks
// first.
const OptionRow* FindIntOption(const char16_t* query) {
    return FindOfType(query, OptionType::Int);
}

// "PopupHelpText" gives PopupHelpTextFont here, but PopupHelpTextColor from FindColourOption.
const OptionRow* FindFontOption(const char16_t* query) {
    return FindOfType(query, OptionType::Font);
}

// "FullScreen" gives FullScreenRes here, while FindBoolOption answers it with the switch of that
// exact name.
const OptionRow* FindTextOption(const char16_t* query) {
    return FindOfType(query, OptionType::Text);
}

// Finds the row for a key from a preferences file. Unlike a query, the key must match as a whole,
// but its case does not matter: "soundvol" finds SoundVol, and "Sound" cannot be taken for it. The
// type plays no part, so file keys have to be unique across the whole table without regard to
// case; of two equal ones the lower row would not be found.
const OptionRow* FindOptionByFileKey(std::string_view key) {
    for (const OptionRow& row : Rows) {
        // Skipping NotInFile rows keeps a line such as "%SpeechHue=5" from reaching an accessor.
        // The other file rules are not looked at here and are left to the caller.
        if (!HasFileRule(row, NotInFile) && EqualsNoCase(key, FileKeyOf(row))) {
            return &row;
        }
    }
    return nullptr;
}

// The argument must be the store's own member. A local copy or the result of an expression also
// binds to the const reference and compiles, but no row has its address.
const OptionRow& OptionRowOf(const bool& variable) {
    return RowOfVariable(&OptionRow::flag, variable);
}

// The row found for partyMessageColor is "PartyMessageColor", not "%PartyMessageColor": the latter
// reaches the same variable through its accessor and has no number pointer to compare.
const OptionRow& OptionRowOf(const int32_t& variable) {
    return RowOfVariable(&OptionRow::number, variable);
}

// Pass the array itself: a pointer to its characters, such as data(), would convert to bool and
// quietly pick the bool overload instead.
const OptionRow& OptionRowOf(const std::array<char, 512>& variable) {
    return RowOfVariable(&OptionRow::text, variable);
}

// A next-start row keeps two values, its flag and a choice beside it. Once the choice is marked
// chosen it counts here, whatever the flag says: a flag of true with a choice of false gives
// false. Code that needs the flag itself has to read the variable.
bool EffectiveValue(const OptionRow& row) {
    const OptionValues& values = TheOptionValues();
    if (row.nextStart != nullptr && (values.*row.nextStart).chosen) {
        return (values.*row.nextStart).value;
    }
    // Rows without a flag, such as the integers and texts, answer false; the null test also keeps
    // a null member pointer from being followed.
    return row.flag != nullptr && values.*row.flag;
}

// The accessor goes first because the rows that have one carry no number pointer and would
// otherwise give 0. For "%SpeechHue" the number thus comes from the session's speech settings, not
// from the option values.
int32_t NumberOf(const OptionRow& row) {
    if (row.accessor != nullptr) {
        return row.accessor->get();
    }
    // The 0 for a row without a number looks just like a stored 0, so the caller has to know that
    // the row is numeric: for Sound the result is 0 even while sound is on.
    return row.number != nullptr ? TheOptionValues().*row.number : 0;
}

// Turns the stored text of an option with a fixed list into its place in that list, counted from
// 0: for ItemPropsMode, "Follow Mouse" gives 2. A row without text, a row without choices and a
// text that fits no choice all give -1, so the result cannot tell these cases apart.
int32_t ChoiceOf(const OptionRow& row) {
    if (row.text == nullptr) {
        return -1;
    }
    const char* value = (TheOptionValues().*row.text).data();
    for (size_t choice = 0; choice < row.choices.size(); ++choice) {
        // The stored text needs only to begin with a choice, in any case, so "always up now" still
        // counts as 1. The first fit wins, so a choice that is the start of a later one would hide
        // it.
        if (StartsWithNoCase(value, row.choices[choice])) {
            return static_cast<int32_t>(choice);
        }
    }
    return -1;
}
