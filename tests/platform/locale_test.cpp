/*
 * Maps locale names to three-letter language codes, directly or from the first usable of three
 * values. The parts after a dot or an @ do not matter, and unknown names give "default".
 */
#include "platform/locale.h"

#include <gtest/gtest.h>

namespace {

TEST(Locale, NamesMapToLanguageCodes) {
    struct Case {
        const char* locale;
        const char* code;
    };
    // The country chooses between variants, as in en_US and en_GB, but a bare "ja" is enough.
    const Case cases[] = {
        {"de_DE.UTF-8", "deu"}, {"en_US.UTF-8", "enu"}, {"en_GB", "eng"},     {"fr_CA.UTF-8@euro", "frc"},
        {"fr_FR", "fra"},       {"zh_TW.UTF-8", "cht"}, {"zh_CN", "chs"},     {"ja", "jpn"},
        {"pt_BR", "ptb"},       {"C", "default"},       {"POSIX", "default"}, {"xx_YY", "default"},
        {"", "default"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::LanguageCodeFromLocale(c.locale), c.code) << c.locale;
    }
}

TEST(Locale, FirstSetVariableWins) {
    EXPECT_EQ(platform::LanguageCodeFromEnvironment("ko_KR", "de_DE", "fr_FR"), "kor");
    // An empty value counts as unset, just like null, so the second one decides.
    EXPECT_EQ(platform::LanguageCodeFromEnvironment("", "de_DE", "fr_FR"), "deu");
    EXPECT_EQ(platform::LanguageCodeFromEnvironment(nullptr, nullptr, "fr_FR"), "fra");
    EXPECT_EQ(platform::LanguageCodeFromEnvironment(nullptr, nullptr, nullptr), "default");
}

} // namespace
