#include "chat/chat_services.h"
#include "chat/filter_lists.h"
#include "chat/incoming_speech.h"
#include "chat/obscenity_filter.h"
#include "core/hook_tables.h"
#include "core/text_search.h"
#include "core/wide_text.h"
#include "net/config_file_sync.h"
#include "testkit/zlib_streams.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

class FilterLists : public ::testing::Test {
  protected:
    void SetUp() override { Fresh(); }
    void TearDown() override { Fresh(); }
    static void Fresh() {
        ResetProcessState();
        std::filesystem::remove(FilterListPath(FilterListKind::Obscenity));
        std::filesystem::remove(FilterListPath(FilterListKind::Ignore));
    }
    static void WriteFile(FilterListKind which, const std::string& bytes) {
        std::ofstream(FilterListPath(which), std::ios::binary) << bytes;
    }
    static std::string ReadFile(FilterListKind which) {
        std::ifstream in(FilterListPath(which), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

// The bytes of a word list as the file stores them: every unit, line ends included, shifted.
std::string Encoded(std::u16string_view units) {
    std::string bytes;
    for (const char16_t unit : units) {
        const auto stored = static_cast<char16_t>(unit + ObscenityFileOffset);
        bytes.push_back(static_cast<char>(stored & 0xFF));
        bytes.push_back(static_cast<char>(stored >> 8));
    }
    return bytes;
}

std::string IgnoreRecord(std::string_view name, uint32_t serial) {
    std::string record(name.substr(0, 30));
    record.resize(30, '\0');
    for (int i = 0; i < 4; ++i) {
        record.push_back(static_cast<char>(serial >> (8 * i)));
    }
    return record;
}

TEST_F(FilterLists, WideFilterReplacesEveryOccurrenceBySymbolsOfEachCharacter) {
    struct Case {
        std::vector<std::u16string> words;
        std::u16string text;
        std::u16string filtered;
    };
    const Case cases[] = {
        // A 65 mod 7 = 2 "#", B 66 mod 7 = 3 "$", a 97 mod 7 = 6 "*", b 98 mod 7 = 0 "!".
        {{u"ab"}, u"xAByab", u"x#$y*!"},
        // No word boundaries: a word inside a longer word is blanked too.
        {{u"ab"}, u"cabin", u"c*!in"},
        {{u"ab"}, u"nothing here", u"nothing here"},
        // A word its own symbols spell again ("@" is 64, 64 mod 7 = 1 "@") ends.
        {{u"@"}, u"a@@b", u"a@@b"},
        {{u"ab", u"b"}, u"abb", u"*!!"},
        {{}, u"ab", u"ab"},
    };
    for (const Case& c : cases) {
        ObscenityWords() = c.words;
        std::u16string text = c.text;
        FilterObscenityWide(text);
        EXPECT_EQ(NarrowedText(text), NarrowedText(c.filtered)) << NarrowedText(c.text);
    }
}

// The filter as first written: each word searched for from the start, one occurrence at a time.
std::u16string FilteredOneSearchAtATime(std::u16string text, const std::vector<std::u16string>& words) {
    constexpr std::u16string_view symbols = u"!@#$%&*";
    for (const std::u16string& word : words) {
        size_t from = 0;
        while (!word.empty() && from < text.size()) {
            const int found = FindWideTextNoCase(word.c_str(), text.c_str() + from);
            if (found < 0) {
                break;
            }
            const size_t start = from + static_cast<size_t>(found);
            from = std::min(start + word.size(), text.size());
            for (size_t i = start; i < from; ++i) {
                text[i] = symbols[text[i] % symbols.size()];
            }
        }
    }
    return text;
}

// Short lines and words over a small alphabet of letters in both cases, accented capitals and the
// symbols the filter writes, so that occurrences overlap, repeat and are made by earlier blanking.
TEST_F(FilterLists, WideFilterBlanksExactlyWhatOneSearchAtATimeBlanks) {
    const std::u16string alphabet = u"aAbB@!*#\u00c9\u00e9";
    std::mt19937 random(1234);
    const auto pick = [&](size_t length) {
        std::u16string text;
        for (size_t i = 0; i < length; ++i) {
            text.push_back(alphabet[random() % alphabet.size()]);
        }
        return text;
    };
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::u16string> words(1 + random() % 4);
        for (std::u16string& word : words) {
            word = pick(1 + random() % 3);
        }
        const std::u16string line = pick(random() % 14);
        ObscenityWords() = words;
        std::u16string text = line;
        FilterObscenityWide(text);
        ASSERT_EQ(NarrowedText(text), NarrowedText(FilteredOneSearchAtATime(line, words)))
            << "line " << NarrowedText(line) << ", first word " << NarrowedText(words[0]);
    }
}

TEST_F(FilterLists, AnsiAndIncomingFiltersKeepNonAsciiUnitsAndLength) {
    ObscenityWords() = {u"ab"};
    EXPECT_EQ(FilterObscenityAnsi("xAByab"), "x#$y*!");
    EXPECT_EQ(FilterObscenityAnsi(std::string(9000, 'a')).size(), 8191u) << "the 8-bit filter stops at 8191";

    // A non-ASCII unit between the letters is neither matched as a letter nor touched.
    std::u16string text = u"ab\u4e2dAB";
    FilterIncomingSpeech(text);
    EXPECT_EQ(text, std::u16string(u"*!\u4e2d#$"));
}

TEST_F(FilterLists, ObscenityFileReadsLfAndCrLfAlikeAndKeepsItsLimits) {
    const std::vector<std::u16string> expected = {u"first", u"second", u"third"};
    EXPECT_EQ(ParseObscenityFile(Encoded(u"first\nsecond\n\nthird\n")), expected);
    EXPECT_EQ(ParseObscenityFile(Encoded(u"first\r\nsecond\r\n\r\nthird")), expected);
    // An odd trailing byte is not a unit.
    EXPECT_EQ(ParseObscenityFile(Encoded(u"first\nsecond\nthird") + "x"), expected);

    std::u16string many;
    for (int i = 0; i < 90; ++i) {
        many += u"w" + std::u16string(40, u'a' + static_cast<char16_t>(i % 26)) + u"\n";
    }
    const std::vector<std::u16string> words = ParseObscenityFile(Encoded(many));
    ASSERT_EQ(words.size(), MaxObscenityWords);
    EXPECT_EQ(words[0].size(), MaxFilterWordLength);
}

TEST_F(FilterLists, IgnoreFileStopsAtTwentyEntriesAndAtAnIncompleteRecord) {
    std::string twentyOne;
    for (uint32_t i = 1; i <= 21; ++i) {
        twentyOne += IgnoreRecord("name" + std::to_string(i), 0x01020300u + i);
    }
    std::vector<IgnoreEntry> entries = ParseIgnoreFile(twentyOne);
    ASSERT_EQ(entries.size(), MaxIgnoreEntries);
    EXPECT_EQ(entries[19].name, "name20");
    EXPECT_EQ(entries[19].serial, 0x01020314u);

    entries = ParseIgnoreFile(IgnoreRecord("one", 7) + IgnoreRecord("two", 8).substr(0, 33));
    ASSERT_EQ(entries.size(), 1u);
    // A name that fills all 30 bytes without a NUL is cut to 29.
    entries = ParseIgnoreFile(IgnoreRecord(std::string(30, 'n'), 9));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, std::string(29, 'n'));
}

TEST_F(FilterLists, ListsSavedByTheOptionsWindowComeBackFromTheDataFolder) {
    ObscenityWords() = {u"foo", u"b\u00e4r"};
    IgnoreList() = {{"Pest", 0x1234}, {"Other", 0xABCDEF01u}};
    ASSERT_TRUE(SaveFilterList(FilterListKind::Obscenity));
    ASSERT_TRUE(SaveFilterList(FilterListKind::Ignore));
    EXPECT_EQ(ReadFile(FilterListKind::Obscenity), Encoded(u"foo\nb\u00e4r\n"));
    EXPECT_EQ(ReadFile(FilterListKind::Ignore).size(), 2 * IgnoreRecordSize);
    EXPECT_EQ(std::filesystem::path(FilterListPath(FilterListKind::Ignore)).filename(), "ignore.lst");

    ObscenityWords().clear();
    IgnoreList().clear();
    LoadFilterLists();
    EXPECT_EQ(ObscenityWords(), (std::vector<std::u16string>{u"foo", u"b\u00e4r"}));
    ASSERT_EQ(IgnoreList().size(), 2u);
    EXPECT_EQ(IgnoreList()[1].name, "Other");
    EXPECT_TRUE(IsIgnored(0xABCDEF01u));
    EXPECT_FALSE(IsIgnored(0x1235));

    Fresh();
    ObscenityWords() = {u"stale"};
    LoadFilterLists();
    EXPECT_TRUE(ObscenityWords().empty()) << "a missing file means an empty list";
}

// The server keeps the lists for the account: what it sends lands where the filters read, never in
// the settings folders, and the list the options window saved is the one a pass sends.
TEST_F(FilterLists, ListsFromTheServerLandWhereTheFiltersReadThem) {
    EXPECT_EQ(ConfigFileSync::KindPath(0), FilterListPath(FilterListKind::Ignore));
    EXPECT_EQ(ConfigFileSync::KindPath(1), FilterListPath(FilterListKind::Obscenity));
    ASSERT_TRUE(ConfigFileSync::Receive(0, testkit::ZlibCompress(IgnoreRecord("Griefer", 77))));
    ASSERT_TRUE(ConfigFileSync::Receive(1, testkit::ZlibCompress(Encoded(u"boo\n"))));
    ConfigFileSync::Reset();
    LoadFilterLists();
    EXPECT_TRUE(IsIgnored(77));
    EXPECT_EQ(ObscenityWords(), std::vector<std::u16string>{u"boo"});
}

} // namespace
