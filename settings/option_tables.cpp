/*
 * Holds the option values in one static object and describes them in six static tables, whose rows
 * pair a name and a default with a pointer into that object. A lookup goes from a Find function
 * through FindRow to QueryNamesRow and returns the matching row, through which the caller reads or
 * writes the shared value. Next-start rows differ: they also carry a pending choice in the table
 * itself, so a reset has to clear both places. Both the object and the tables are built on first
 * use, so no set-up call is needed.
 */
#include "settings/option_tables.h"

#include "core/wide_text.h"
#include "settings/option_values.h"

#include <string>
#include <string_view>

// The function-local static is constructed at the first call and keeps one address until exit. The
// tables depend on that address, because their rows store pointers to its members.
OptionValues& TheOptionValues() {
    static OptionValues values;
    return values;
}

namespace {

OptionValues& V() {
    return TheOptionValues();
}

// Order matters, because a lookup takes the first name that the query begins. TranslationServer
// stands before TranslationServerAutomatic, so its full name finds its own row; the other way
// round it would find the longer one.
std::array<BoolOption, 43>& BoolRows() {
    // The size must match the number of rows: too many fail to compile, while too few leave
    // trailing rows with null names, which QueryNamesRow would dereference.
    static std::array<BoolOption, 43> rows{{
        {"Sound", &V().sound, 1},
        {"Music", &V().music, 1},
        {"Footsteps", &V().footsteps, 1},
        {"AllowPathfind", &V().allowPathfind, 1},
        {"HoldTabForCombat", &V().holdTabForCombat, 1},
        {"OffsetGumps", &V().offsetGumps, 1},
        {"AutoArrangeMinimized", &V().autoArrangeMinimized, 1},
        {"AssumePlayAsGhost", &V().assumePlayAsGhost, 0},
        {"UseCircleTrans", &V().useCircleTrans, 0},
        {"ScaleBarkTimes", &V().scaleBarkTimes, 1},
        {"FrameSkipping", &V().frameSkipping, 0},
        {"NotorietyQuery", &V().notorietyQuery, 1},
        {"ShowIntroAnim", &V().showIntroAnim, 0},
        {"OrderCacheOnStartup", &V().orderCacheOnStartup, 0},
        {"SaveJournal", &V().saveJournal, 0},
        {"JournalSaveUnicode", &V().journalSaveUnicode, 0},
        {"RememberAcctPW", &V().rememberAcctPW, 0},
        {"GlobalQueue", &V().globalQueue, 0},
        {"FilterPWOn", &V().filterPWOn, 0},
        {"ObscenityFilter", &V().obscenityFilter, 1},
        {"FullScreen", &V().fullScreen, 0},
        {"UseToolTips", &V().useToolTips, 1},
        {"PopupHelpEnabled", &V().popupHelpEnabled, 1},
        {"PopupHelpSticky", &V().popupHelpSticky, 0},
        {"PopupHelpPersistant", &V().popupHelpPersistant, 1},
        {"TranslationServer", &V().translationServer, 0},
        {"TranslationServerAutomatic", &V().translationServerAutomatic, 1},
        {"ColoredLighting", &V().coloredLighting, 1},
        {"ShadedFonts", &V().shadedFonts, 0},
        {"ShowIncomingNames", &V().showIncomingNames, 1},
        {"StatReport", &V().statReport, 1},
        {"DarkNights", &V().darkNights, 0},
        {"AlwaysRun", &V().alwaysRun, 0},
        {"NewbieDesktop", &V().newbieDesktop, 0},
        {"TreeCanopies", &V().treeCanopies, 0},
        {"Desolation", &V().desolation, 1},
        {"CombatMusic", &V().combatMusic, 1},
        {"ColorOutOfRange", &V().colorOutOfRange, 1},
        {"ShiftForContext", &V().shiftForContext, 0},
        {"DisableMenubar", &V().disableMenubar, 0},
        {"ItemPropsIcon", &V().itemPropsIcon, 1},
        {"CollectMetrics", &V().collectMetrics, 1},
        {"ObjectHandles", &V().objectHandles, 1},
    }};
    return rows;
}

// The three numbers are pendingSet, pendingValue and the default. The first two change while the
// program runs and start at 0, meaning no choice has been made.
std::array<DeferredBoolOption, 9>& DeferredRows() {
    static std::array<DeferredBoolOption, 9> rows{{
        {"Sound8Bit", &V().sound8Bit, 0, 0, 0},
        {"ReverseSpeakers", &V().reverseSpeakers, 0, 0, 0},
        {"UnicodeSpeech", &V().unicodeSpeech, 0, 0, 0},
        {"MouseThread", &V().mouseThread, 0, 0, 1},
        {"PageFlip", &V().pageFlip, 0, 0, 1},
        {"GDIFullScreen", &V().gdiFullScreen, 0, 0, 0},
        {"Use565", &V().use565, 0, 0, 0},
        {"EnableMessenger", &V().enableMessenger, 0, 0, 1},
        {"QXMessengerPing", &V().qxMessengerPing, 0, 0, 1},
    }};
    return rows;
}

// The last column tells how to read the number: 0 marks an RGB555 colour, 1 a hue number. For
// example 0x03E0 is full green with no red or blue, while 89 is a hue. ChatColorInput and
// ChatColorText stand before their Background namesakes so that their full names find them.
std::array<ColourOption, 26>& ColourRows() {
    static std::array<ColourOption, 26> rows{{
        {"ChatColorInput", &V().chatColorInput, 0x7BDE, 0},
        {"ChatColorMenuOption", &V().chatColorMenuOption, 0x7FE0, 0},
        {"ChatColorName", &V().chatColorName, 0x3DE0, 0},
        {"ChatColorText", &V().chatColorText, 0x7FE0, 0},
        {"ChatColorMutedName", &V().chatColorMutedName, 0x000F, 0},
        {"ChatColorMutedText", &V().chatColorMutedText, 0x001F, 0},
        {"ChatColorOpsName", &V().chatColorOpsName, 0x3C0F, 0},
        {"ChatColorOpsText", &V().chatColorOpsText, 0x7C1F, 0},
        {"ChatColorSelfName", &V().chatColorSelfName, 0x3DEF, 0},
        {"ChatColorSelfText", &V().chatColorSelfText, 0x7FFF, 0},
        {"ChatColorSystemMessage", &V().chatColorSystemMessage, 0x03E0, 0},
        {"ChatColorTextBackground", &V().chatColorTextBackground, 0, 0},
        {"ChatColorInputBackground", &V().chatColorInputBackground, 0, 0},
        {"ChatColorUserListBackground", &V().chatColorUserListBackground, 0, 0},
        {"ChatColorConferenceMenuBackground", &V().chatColorConferenceMenuBackground, 0x0C63, 0},
        {"ChatColorCommandMenuBackground", &V().chatColorCommandMenuBackground, 0x0C63, 0},
        {"ChatColorDialogBackground", &V().chatColorDialogBackground, 0, 0},
        {"ToolTipTextColor", &V().toolTipTextColor, 0x7FFF, 0},
        {"HighlightColorInnocent", &V().highlightColorInnocent, 89, 1},
        {"HighlightColorFriend", &V().highlightColorFriend, 63, 1},
        {"HighlightColorCanAttack", &V().highlightColorCanAttack, 946, 1},
        {"HighlightColorCriminal", &V().highlightColorCriminal, 946, 1},
        {"HighlightColorEnemy", &V().highlightColorEnemy, 144, 1},
        {"HighlightColorMurderer", &V().highlightColorMurderer, 34, 1},
        {"PopupHelpTextColor", &V().popupHelpTextColor, 0x7FFF, 0},
        {"PartyMessageColor", &V().partyMessageColor, 144, 1},
    }};
    return rows;
}

std::array<IntOption, 9>& IntRows() {
    static std::array<IntOption, 9> rows{{
        {"SkillReportDiff", &V().skillReportDiff, 10},
        {"SoundVol", &V().soundVol, 255},
        {"MusicVol", &V().musicVol, 255},
        {"BarkTimeModifier", &V().barkTimeModifier, 100},
        {"CircleTransRadius", &V().circleTransRadius, 64},
        {"ToolTipPreDelay", &V().toolTipPreDelay, 1000},
        {"PopupHelpPreDelay", &V().popupHelpPreDelay, 1000},
        {"QuestionFlags", &V().questionFlags, 0},
        {"HouseCacheSize", &V().houseCacheSize, 300},
    }};
    return rows;
}

// Fonts are searched apart from the integers, so the same query can name a row in each:
// "PopupHelp" finds PopupHelpTextFont here and PopupHelpPreDelay among the integers.
std::array<FontOption, 4>& FontRows() {
    static std::array<FontOption, 4> rows{{
        {"ChatFontNumber", &V().chatFontNumber, 2},
        {"BarkFontNumber", &V().barkFontNumber, 0},
        {"PopupHelpTextFont", &V().popupHelpTextFont, 1},
        {"ToolTipFont", &V().toolTipFont, 1},
    }};
    return rows;
}

std::array<TextOption, 4>& TextRows() {
    static std::array<TextOption, 4> rows{{
        {"FullScreenRes", &V().fullScreenRes, "640x480"},
        {"GamePlayWindowSize", &V().gamePlayWindowSize, "640x480"},
        {"Language", &V().language, "English"},
        {"ItemPropsMode", &V().itemPropsMode, "Follow Mouse"},
    }};
    return rows;
}

// Row is deduced from a span, so callers pass the public span functions rather than the arrays.
// The result points into a static table and stays valid until exit.
template <typename Row> Row* FindRow(std::span<Row> rows, const char16_t* query) {
    for (Row& row : rows) {
        if (QueryNamesRow(query, row.name)) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace

void ResetOptionValues() {
    // Assigning into the existing object keeps every row's pointer valid. The values come from the
    // initialisers of OptionValues; the default columns of the tables are not read here.
    V() = OptionValues{};
    // Pending choices live in the rows, outside OptionValues, so the assignment above does not
    // touch them. Left set, they would still decide EffectiveValue after a reset.
    for (DeferredBoolOption& row : DeferredRows()) {
        row.pendingSet = 0;
        row.pendingValue = 0;
    }
}

std::span<BoolOption> BoolOptions() {
    return BoolRows();
}
std::span<DeferredBoolOption> DeferredBoolOptions() {
    return DeferredRows();
}
std::span<ColourOption> ColourOptions() {
    return ColourRows();
}
std::span<IntOption> IntOptions() {
    return IntRows();
}
std::span<FontOption> FontOptions() {
    return FontRows();
}
std::span<TextOption> TextOptions() {
    return TextRows();
}

// An empty query skips the loop and matches every name, so a lookup with it returns the first row
// of its table. A null query matches none.
bool QueryNamesRow(const char16_t* query, const char* rowName) {
    if (query == nullptr) {
        return false;
    }
    for (; *query != 0; ++query, ++rowName) {
        // The end of the name is tested first, so a query longer than the name fails without
        // reading past it.
        if (*rowName == 0 || *query != CharToWide(*rowName)) {
            return false;
        }
    }
    return true;
}

BoolOption* FindBoolOption(const char16_t* query) {
    return FindRow(BoolOptions(), query);
}
ColourOption* FindColourOption(const char16_t* query) {
    return FindRow(ColourOptions(), query);
}
IntOption* FindIntOption(const char16_t* query) {
    return FindRow(IntOptions(), query);
}
FontOption* FindFontOption(const char16_t* query) {
    return FindRow(FontOptions(), query);
}
TextOption* FindTextOption(const char16_t* query) {
    return FindRow(TextOptions(), query);
}

DeferredBoolOption* FindDeferredOption(const char16_t* query) {
    // Building a string view from a null pointer is undefined, so null is turned away first.
    if (query == nullptr) {
        return nullptr;
    }
    const std::u16string_view text(query);
    // The empty test must come first, since back() needs at least one character.
    if (text.empty() || text.back() != u'$') {
        return nullptr;
    }
    // The copy gives the shortened query its own terminator, which QueryNamesRow needs to stop; a
    // view would run on into the "$". "PageFlip$" becomes "PageFlip", and "$" alone becomes the
    // empty query, which finds Sound8Bit.
    const std::u16string withoutMark(text.substr(0, text.size() - 1));
    return FindRow(DeferredBoolOptions(), withoutMark.c_str());
}

// pendingSet keeps a choice of off apart from no choice: with pendingSet 1 and pendingValue 0 the
// result is false even while the live value is true.
bool EffectiveValue(const DeferredBoolOption& row) {
    return row.pendingSet != 0 ? row.pendingValue != 0 : *row.live;
}
