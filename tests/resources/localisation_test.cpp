/*
 * Writes small language files into a temporary installation, loads them and checks the texts that
 * come back. StartIn fixes the order: the language codes are read, the user's code is set, the
 * language is chosen, and then the texts are loaded. English texts form the base and the user's
 * language file is laid over them. The Cliloc and Format helpers turn the results into plain
 * strings so that the tests can compare them. The loaded texts, the language list and the switch
 * for reporting misses outlive single calls, so TearDown resets the process state.
 */
#include "core/hook_tables.h"
#include "testkit/install_fixture.h"

#include "core/missing_resources.h"
#include "core/wide_string.h"
#include "resources/cliloc.h"
#include "resources/language.h"
#include "resources/localisation.h"
#include "resources/skill_names.h"
#include "resources/string_table.h"
#include "settings/preferences.h"
#include "testkit/cliloc_writer.h"
#include "testkit/file_bytes.h"
#include "testkit/string_table_writer.h"

#include <map>
#include <string>

namespace {

// A WideString may hold a null pointer, which std::u16string cannot be built from, so null counts
// as the empty string here.
std::u16string Text(const WideString& text) {
    return text.c_str() != nullptr ? std::u16string(text.c_str()) : std::u16string();
}

std::u16string Cliloc(int32_t id, int32_t quiet = 0) {
    WideString text;
    GetCliloc(text, id, quiet);
    return Text(text);
}

// FormatCliloc rewrites its first argument in place, so the template is first copied into a
// WideString.
std::u16string Format(const char16_t* text, const char16_t* arguments, int32_t id, bool literal = false) {
    WideString result(text);
    FormatCliloc(result, arguments, id, literal);
    return Text(result);
}

class Localisation : public InstallFixture {
  protected:
    void SetUp() override {
        InstallFixture::SetUp();
        std::map<int32_t, std::string> english = {
            {1044060, "Alchemy"}, {1000001, "only English"}, {1000002, "both (English)"}, {500000, ""}};
        // The long text lies far above the length a record keeps, and the next higher id follows
        // it to show that parsing finds the start of the next record after the cut.
        english[1000003] = std::string(5000, 'x');
        english[1000004] = "after the long one";
        testkit::WriteBytes(Install() / "cliloc.enu", testkit::EncodeCliloc(english));
        // The bytes C3 BC are the UTF-8 form of the u with two dots. The literal is split after
        // them because the c of "che" is a hex digit and would otherwise be read as part of the
        // escape.
        testkit::WriteBytes(Install() / "cliloc.deu", testkit::EncodeCliloc({{1000002, "beide (Deutsch)"},
                                                                             {1044061, "K\xC3\xBC"
                                                                                       "che"}}));
        // DEU is in capitals and the French id is '?', so that reading must lower-case the one and
        // turn the other into 0.
        testkit::WriteBytes(Install() / "langcode.iff",
                            testkit::EncodeLanguageCodes(
                                {{"DEU", 7, "German", "Germany"}, {"fra", '?', "French", "France"}}));
        testkit::StringTableSpec intro;
        intro.languageCode = "deu";
        intro.internalName = "intro";
        intro.strings = {u"Willkommen"};
        testkit::WriteBytes(Install() / "intro.deu", testkit::EncodeStringTable(intro));
        DataFile::Init();
    }
    void TearDown() override {
        ResetProcessState();
        InstallFixture::TearDown();
    }
    // The list has to be read before a language is chosen from it, and the choice has to be made
    // before the texts are loaded, since it decides which file overrides English.
    void StartIn(const char* code) {
        ResetLanguages();
        ReadLanguageCodes();
        SetUserLanguageCode(code);
        ChooseUserLanguage();
        LoadLocalisedTexts();
    }
};

TEST_F(Localisation, UserLanguageFileOverridesEnglish) {
    StartIn("deu");
    EXPECT_STREQ(GetLanguageCode(), "deu");
    EXPECT_EQ(Cliloc(1000002), u"beide (Deutsch)");
    EXPECT_EQ(Cliloc(1000001), u"only English");
    EXPECT_EQ(Cliloc(1044061), u"K\u00FCche");
    // Skill names come from consecutive ids: index 0 is 1044060, found in the English file, and
    // index 1 is 1044061, found in the German one.
    EXPECT_EQ(std::u16string(SkillNames().localisedNames[0].data()), u"Alchemy");
    EXPECT_EQ(std::u16string(SkillNames().localisedNames[1].data()), u"K\u00FCche");
    // The last argument forbids another language as a fallback, so a table that is not null must
    // be the German one.
    const auto intro = GetStringTable("intro", "deu", "intro", false, false, true);
    ASSERT_NE(intro, nullptr) << "preloaded in the user language";
}

TEST_F(Localisation, MissingIdsAnswerErrorTextsOrNothingWhenQuiet) {
    StartIn("enu");
    EXPECT_EQ(Cliloc(42), u"Error (MegaCliloc) : StringId Not Found : 42");
    EXPECT_EQ(Cliloc(42, 1), u"");
    EXPECT_EQ(Cliloc(42, 2), u"Error (MegaCliloc) : StringId Not Found : 42") << "quiet only for exactly 1";
}

TEST_F(Localisation, MissingIdsShownAreReportedOnceWhenAsked) {
    StartIn("enu");
    // Of the five ids asked for, 43 comes before the report is on and 46 after it is off, 45 is
    // asked quietly and 1000001 exists. That leaves 44, which is asked twice and reported once.
    testing::internal::CaptureStderr();
    Cliloc(43);
    ReportMissingResources(ResourceKind::LocalisedString, true);
    Cliloc(44);
    Cliloc(44);
    Cliloc(45, 1);
    Cliloc(1000001);
    ReportMissingResources(ResourceKind::LocalisedString, false);
    Cliloc(46);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "missing resource: localised string 44\n");
}

TEST_F(Localisation, LongRecordsAreCutAndTheNextStillParses) {
    StartIn("enu");
    // Of the 5000 characters written, 4080 are kept.
    EXPECT_EQ(MegaCliloc::Strings().at(1000003).size(), 4080u);
    EXPECT_EQ(Cliloc(1000004), u"after the long one");
}

TEST_F(Localisation, CutOffFileKeepsTheWholeRecords) {
    std::vector<uint8_t> bytes = testkit::EncodeCliloc({{1, "one"}, {2, "two"}});
    // Dropping one byte leaves record 2 shorter than its stated length, so it is left out whole
    // instead of being stored as "tw".
    bytes.pop_back();
    MegaCliloc::AddRecords(bytes);
    EXPECT_EQ(MegaCliloc::Strings().count(1), 1u);
    EXPECT_EQ(MegaCliloc::Strings().count(2), 0u);
}

TEST_F(Localisation, MissingFileIsReported) {
    EXPECT_FALSE(MegaCliloc::Load("cliloc.xyz"));
    EXPECT_NE(LastReport().find("Couldn't open file (cliloc.xyz)!"), std::string::npos);
}

TEST_F(Localisation, LanguageListAndFallback) {
    ResetLanguages();
    ReadLanguageCodes();
    // The file names two languages; the third entry does not come from it.
    ASSERT_EQ(Languages().size(), 3u);
    EXPECT_STREQ(Languages()[0].code, "fra") << "newest first";
    EXPECT_EQ(Languages()[0].id, 0) << "a '?' id becomes 0";
    EXPECT_STREQ(Languages()[1].code, "deu") << "lower-cased";
    EXPECT_EQ(DefaultLanguage().id, 101);
    EXPECT_EQ(GetLanguageId("DeU"), 7);
    // An unknown code answers with the id of the default language, while null asks for the user's
    // own language.
    EXPECT_EQ(GetLanguageId("xyz"), 101);
    EXPECT_EQ(GetLanguageId(nullptr), 0) << "no user language yet";
    SetUserLanguageCode("default");
    ChooseUserLanguage();
    EXPECT_STREQ(GetLanguageCode(), "enu") << "def is not listed";
    EXPECT_STREQ(GetLanguageName(), "English");
    SetUserLanguageCode("fra");
    ChooseUserLanguage();
    EXPECT_STREQ(GetLanguageName(), "French");
    // This 0 is the id of French, made from its '?', and no longer the answer for a language not
    // yet chosen.
    EXPECT_EQ(GetLanguageId(nullptr), 0);
}

TEST_F(Localisation, PreferenceNamesTheLanguage) {
    // The preference is longer than a code: "deutsch" is cut to its first three letters, "deu",
    // which is on the list.
    testkit::WriteText(Install() / "qx.cfg", "UserLanguageCodeString=deutsch\r\n");
    InitLocalisation();
    EXPECT_STREQ(GetLanguageCode(), "deu");
}

TEST_F(Localisation, FormatFillsTokens) {
    StartIn("enu");
    struct Case {
        const char16_t* text;
        const char16_t* arguments;
        int32_t id;
        std::u16string expected;
    };
    // Arguments are split at tabs and numbered from 1, and one that starts with # is replaced by
    // the string of that id, except under id 1041473, which keeps it as written. An empty argument
    // between two tabs counts, but a tab at the end opens no further one, so "a" plus a tab has no
    // argument 2. An error text replaces the whole result, including what was already filled in. A
    // token may also name a string id itself, as in ~#1044060~, and a tilde after a backslash
    // starts no token.
    const Case cases[] = {
        {u"~1_NAME~ hits ~2_TARGET~", u"guard\t#1044060", 1000, u"guard hits Alchemy"},
        {u"~1_NAME~ hits ~2_TARGET~", u"guard", 1000, u"Error (TID): Token Out of Range : 2 : 1000"},
        {u"~1~ and ~2~", u"guard\t#1044060", 1041473, u"guard and #1044060"},
        {u"[~1~][~2~][~3~]", u"a\t\tc", 7, u"[a][][c]"},
        {u"~1~~2~", u"a\t", 7, u"Error (TID): Token Out of Range : 2 : 7"},
        {u"\\~ and ~#1044060~", u"x", 7, u"\\~ and Alchemy"},
        {u"~#12~", u"x", 7, u"Error (TID): Token Out of Range : 12 : 7"},
        {u"~#500000~", u"x", 7, u"Error (TID): Null Token : 500000 : 7"},
        {u"~1~", u"#12", 7, u"Error (TID): Provided Token Out of Range : 12 : 7"},
        {u"~1", u"open", 7, u"open"},
        {u"~#999999~", u"x", 7, u"Error (MegaCliloc) : StringId Not Found : 999999"},
        {u"~1~", u"99999999999999999999", 7, u"99999999999999999999"},
        {u"no tokens", u"", 7, u"no tokens"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Format(c.text, c.arguments, c.id), c.expected)
            << std::string(c.expected.begin(), c.expected.end());
    }
    EXPECT_EQ(Format(u"~1~", u"#1044060", 7, true), u"#1044060") << "literal asked by the caller";
}

TEST_F(Localisation, ArgumentsBeyondTheLastSlotAreDropped) {
    std::u16string arguments;
    for (int i = 1; i <= 40; ++i) {
        // Each argument ends in the last digit of its number, so argument 32 is "a2". Forty are
        // passed, yet 33 is already out of range because the slots end at 32.
        arguments += u"a" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)) + u"\t";
    }
    EXPECT_EQ(Format(u"~32~", arguments.c_str(), 7), u"a2");
    EXPECT_EQ(Format(u"~33~", arguments.c_str(), 7), u"Error (TID): Token Out of Range : 33 : 7");
}

} // namespace
