/*
 * Brings up the localised texts in a fixed order: language list, user language, then the cliloc
 * files, string tables and skill names that depend on it. InitLocalisation runs this once, guarded
 * by a flag in the context object, and ShutdownLocalisation clears the flag so that it can run
 * again. The translation client is driven separately through hooks and gets the language code
 * chosen here.
 */
#include "resources/localisation.h"

#include "core/call_hook.h"
#include "core/hook_tables.h"
#include "core/wide_string.h"
#include "resources/cliloc.h"
#include "resources/language.h"
#include "resources/skill_names.h"
#include "resources/string_table.h"
#include "resources/translation_client_control.h"
#include "settings/preferences.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

constexpr int32_t FirstSkillNameId = 1044060;

constexpr const char* PreloadedTables[] = {"intro",   "gt_0000", "gt_1010", "gt_2000", "gt_2310",
                                           "gt_2400", "gt_5000", "gt_5400", "chat",    "optnqxgt"};

// A fresh process state has not localised yet.
struct LocalisationState {
    bool done = false;
};

bool& LocalisationDone() {
    return ContextObject<LocalisationState>().done;
}

void FillSkillNames() {
    auto& names = SkillNames().localisedNames;
    // Skill i takes text 1044060 + i, so skill 5 uses 1044065. A text too long for its array is
    // cut, and the zero fill leaves a terminator after it.
    for (size_t i = 0; i < names.size(); ++i) {
        WideString text;
        GetCliloc(text, FirstSkillNameId + static_cast<int32_t>(i), 0);
        names[i].fill(0);
        const char16_t* units = text.c_str() != nullptr ? text.c_str() : u"";
        const size_t length = std::min(std::char_traits<char16_t>::length(units), names[i].size() - 1);
        std::copy_n(units, length, names[i].begin());
    }
}

} // namespace

void LoadLocalisedTexts() {
    char name[32];
    std::snprintf(name, sizeof name, "%s.enu", "cliloc");
    MegaCliloc::Load(name);
    const char* code = GetLanguageCode();
    // The code comes from the language list, a data file: only letters and digits make a file name.
    const bool safeCode = std::all_of(code, code + strnlen(code, 3), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0;
    });
    // "enu" is already loaded above. A code such as "a/b" fails the letter and digit test and adds
    // no second file.
    if (safeCode && std::strncmp(code, "enu", 3) != 0) {
        std::snprintf(name, sizeof name, "%s.%.3s", "cliloc", code);
        MegaCliloc::Load(name);
    }
    for (const char* table : PreloadedTables) {
        GetStringTable(table, code, table, false, false, false);
    }
    FillSkillNames();
}

void InitLocalisation() {
    if (LocalisationDone()) {
        return;
    }
    LocalisationDone() = true;
    // The reset drops an earlier user code, which ChooseUserLanguage would otherwise use before
    // asking the system.
    ResetLanguages();
    ReadLanguageCodes();
    ChooseUserLanguage();
    char preferred[64] = {};
    // A stored preference overrides the choice just made. If its code is not listed, the second
    // call settles on "enu", not on the system's language.
    if (Preferences::ReadKeyText(PreferenceKey::UserLanguageCodeString, preferred, sizeof preferred) &&
        preferred[0] != 0) {
        SetUserLanguageCode(preferred);
        ChooseUserLanguage();
    }
    LoadLocalisedTexts();
}

void InitLocalTranslation() {
    CallHook(&TranslationClientControl::startTranslationClient);
    CallHook(&TranslationClientControl::setSpeechLanguage, GetLanguageCode());
}

void ShutdownLocalisation() {
    CallHook(&TranslationClientControl::shutdownTranslationClient);
    DestroyStringTables();
    MegaCliloc::Clear();
    ResetLanguages();
    LocalisationDone() = false;
}
