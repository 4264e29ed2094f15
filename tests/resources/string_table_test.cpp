/*
 * Checks the reader for nested IFF forms and the string tables built on it. The reader walks a
 * byte buffer: a form or chunk is entered, read and left again, and leaving moves on to the next
 * sibling even if part was not read. String tables are found by name and language, loaded from the
 * installation or its language folder, and kept in a list that later requests share. Their entries
 * are fetched by position, by key or by time. Damaged input has to give as much of the table as
 * its bytes allow.
 */
#include "core/hook_tables.h"
#include "testkit/install_fixture.h"

#include "resources/iff_reader.h"
#include "resources/language.h"
#include "resources/named_string_tables.h"
#include "resources/string_table.h"
#include "testkit/byte_appends.h"
#include "testkit/file_bytes.h"
#include "testkit/iff_writer.h"
#include "testkit/string_table_writer.h"

namespace {

TEST(IffReaderWalk, SkippedFormLeavesTheNextSibling) {
    testkit::IffWriter iff;
    iff.BeginForm("DATA");
    iff.BeginForm("SKIP");
    iff.Chunk("ABCD", {1, 2, 3});
    iff.EndForm();
    iff.Chunk("ODD1", {7, 8, 9});
    iff.Chunk("NEXT", {});
    iff.EndForm();
    const std::vector<uint8_t> bytes = iff.Bytes();
    IffReader reader(bytes);
    ASSERT_TRUE(reader.EnterForm(IffTag("DATA")));
    // A refused EnterForm leaves the position alone, which is why the next call can still enter
    // the same form. Tag 0 accepts a form of any type.
    EXPECT_FALSE(reader.EnterForm(IffTag("LANG"))) << "wrong type";
    ASSERT_TRUE(reader.EnterForm(0));
    // ABCD was never read; leaving the form skips it and stops at ODD1.
    ASSERT_TRUE(reader.ExitForm(0));
    EXPECT_TRUE(reader.IsChunk(IffTag("ODD1")));
    // Three bytes of data are followed by a pad byte, because IFF chunks start at even offsets.
    // Leaving the chunk must step over it, or NEXT would not be found.
    ASSERT_TRUE(reader.EnterChunk(IffTag("ODD1")));
    EXPECT_EQ(reader.BytesLeft(), 3u);
    EXPECT_EQ(reader.ReadInt32(false), 0) << "fewer than four bytes";
    EXPECT_TRUE(reader.ExitChunk(IffTag("ODD1"), false));
    EXPECT_TRUE(reader.IsChunk(IffTag("NEXT"))) << "past the pad byte";
    ASSERT_TRUE(reader.EnterChunk(IffTag("NEXT")));
    EXPECT_TRUE(reader.ExitChunk(IffTag("NEXT"), true));
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_TRUE(reader.ExitForm(IffTag("DATA")));
    EXPECT_FALSE(reader.ExitForm(0)) << "depth 0";
    // Outside all forms AtEnd is false although no bytes are left, so a loop at depth 0 cannot
    // rely on it to stop.
    EXPECT_FALSE(reader.AtEnd());
    EXPECT_EQ(reader.BytesLeft(), 0u);
}

TEST(IffReaderWalk, DeepNestingReturnsToEveryLevel) {
    testkit::IffWriter iff;
    for (int i = 0; i < 100; ++i) {
        iff.BeginForm("NEST");
    }
    // Read as little-endian, the bytes 1, 0, 0, 0 give 1.
    iff.Chunk("LEAF", {1, 0, 0, 0});
    for (int i = 0; i < 100; ++i) {
        // A TAIL follows the inner form at each level, so a wrong position after any ExitForm
        // shows up at once as a missing TAIL.
        iff.Chunk("TAIL", {});
        iff.EndForm();
    }
    const std::vector<uint8_t> bytes = iff.Bytes();
    IffReader reader(bytes);
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(reader.EnterForm(IffTag("NEST"))) << i;
    }
    ASSERT_TRUE(reader.EnterChunk(IffTag("LEAF")));
    EXPECT_EQ(reader.ReadInt32(false), 1);
    reader.ExitChunk(IffTag("LEAF"), true);
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(reader.IsChunk(IffTag("TAIL"))) << i;
        reader.EnterChunk(IffTag("TAIL"));
        reader.ExitChunk(IffTag("TAIL"), true);
        ASSERT_TRUE(reader.ExitForm(IffTag("NEST")));
    }
    EXPECT_EQ(reader.Position(), bytes.size());
    EXPECT_FALSE(reader.HadErrors());
}

TEST(IffReaderWalk, SizesPastTheHolderAreRefused) {
    testkit::IffWriter iff;
    iff.BeginForm("DATA");
    // The data of this chunk would start at offset 20, and 20 + 0xFFFFFFF0 wraps to 4 in 32 bits.
    // A check on that sum would pass, so the size has to be held against the bytes left in the
    // form.
    iff.RawHeader("HUGE", 0xFFFFFFF0);
    iff.EndForm();
    const std::vector<uint8_t> bytes = iff.Bytes();
    IffReader reader(bytes);
    ASSERT_TRUE(reader.EnterForm(IffTag("DATA")));
    EXPECT_FALSE(reader.EnterChunk(IffTag("HUGE")));
    EXPECT_TRUE(reader.HadErrors());
    // Six bytes do not even hold the tag and size of a form, which take eight.
    const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + 6);
    IffReader shortReader(cut);
    EXPECT_FALSE(shortReader.EnterForm(IffTag("DATA")));
    char text[4] = {'x', 'x', 'x', 'x'};
    const std::vector<uint8_t> letters = {'a', 'b', 'c', 'd', 'e'};
    IffReader stringReader(letters);
    // The destination holds four characters, so three letters and the closing NUL fit.
    stringReader.ReadString(text, sizeof text);
    EXPECT_STREQ(text, "abc") << "no NUL: cut to the destination and the bytes";
}

// Builds a table of three strings with a time span for each. The spans leave a gap between 100 and
// 200, which the search by time uses.
testkit::StringTableSpec Table(const char* code, std::u16string first) {
    testkit::StringTableSpec table;
    table.languageCode = code;
    table.internalName = "intro";
    table.strings = {std::move(first), u"second", u"third"};
    table.times = {{0, 100}, {200, 300}, {301, 400}};
    table.colours = {0x102030, 0, 0};
    return table;
}

class StringTables : public InstallFixture {
  protected:
    void SetUp() override {
        InstallFixture::SetUp();
        std::filesystem::create_directories(Install() / "language");
        testkit::WriteBytes(Install() / "intro.enu", testkit::EncodeStringTable(Table("enu", u"hello")));
        // The German table lies in the language folder and the English one beside the other data
        // files, so both places are searched.
        testkit::WriteBytes(Install() / "language" / "intro.deu",
                            testkit::EncodeStringTable(Table("deu", u"hallo")));
        testkit::StringTableSpec keyed = Table("enu", u"keyed");
        keyed.internalName = "chat";
        keyed.characterSize = 1;
        // Keys 50 and 60 lead to string 2 and key 70 to string 0; string 1 has no key.
        keyed.keyLists = {{2, {50, 60}}, {0, {70}}};
        testkit::WriteBytes(Install() / "chat.enu", testkit::EncodeStringTable(keyed));
        DataFile::Init();
    }
    void TearDown() override {
        ResetProcessState();
        InstallFixture::TearDown();
    }
};

TEST_F(StringTables, LoadsBothPlacementsAndEveryChunk) {
    const auto english = GetStringTable("intro", "enu", "intro", false, false, false);
    ASSERT_NE(english, nullptr);
    EXPECT_EQ(english->GetCount(), 3);
    EXPECT_EQ(std::u16string(english->GetEntry(0)->c_str()), u"hello");
    EXPECT_EQ(english->GetEntry(3), nullptr);
    EXPECT_EQ(english->Colours()[0], 0x102030u);
    EXPECT_FALSE(english->HadDamage());
    const auto german = GetStringTable("intro", "deu", "intro", false, false, false);
    ASSERT_NE(german, nullptr);
    EXPECT_EQ(std::u16string(german->GetEntry(0)->c_str()), u"hallo");
    // The same pointer comes back, so a second request shares the loaded table instead of reading
    // the file again.
    EXPECT_EQ(GetStringTable("intro", "deu", "intro", false, false, false), german) << "found in the list";
}

TEST_F(StringTables, MissingLanguageFallsBackUnlessExact) {
    const auto french = GetStringTable("intro", "fra", "intro", false, false, false);
    ASSERT_NE(french, nullptr);
    EXPECT_EQ(french->LanguageCode(), "enu");
    // With the last argument true the English table is not accepted in place of the French one.
    EXPECT_EQ(GetStringTable("intro", "fra", "intro", false, false, true), nullptr);
    EXPECT_EQ(GetStringTable("nothing", "enu", "nothing", false, false, false), nullptr);
    EXPECT_EQ(GetStringTable("intro", "../x", "intro", false, false, true), nullptr) << "not a code";
}

TEST_F(StringTables, KeysAndTimes) {
    const auto chat = GetStringTable("chat", "enu", "chat", false, false, false);
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(std::u16string(chat->GetEntry(60)->c_str()), u"third");
    EXPECT_EQ(std::u16string(chat->GetEntry(70)->c_str()), u"keyed");
    // Once a table has keys, GetEntry takes a key and not an index, so 0 finds nothing although
    // there is a string 0.
    EXPECT_EQ(chat->GetEntry(0), nullptr) << "not by position";
    int32_t index = 0;
    // 250 lies in the span 200 to 300 of string 1. 150 falls in the gap, which gives null and sets
    // the index to -1.
    EXPECT_EQ(std::u16string(chat->FindEntryByTime(250, &index)->c_str()), u"second");
    EXPECT_EQ(index, 1);
    EXPECT_EQ(chat->FindEntryByTime(150, &index), nullptr);
    EXPECT_EQ(index, -1);
}

TEST_F(StringTables, ReloadNeverFreesAHeldTable) {
    const auto held = GetStringTable("intro", "enu", "intro", false, false, false);
    testkit::WriteBytes(Install() / "intro.enu", testkit::EncodeStringTable(Table("enu", u"again")));
    // The fourth argument forces a new read of the file. The table already handed out is left as
    // it was, since its holder may still be using its strings.
    const auto reloaded = GetStringTable("intro", "enu", "intro", true, false, false);
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(std::u16string(reloaded->GetEntry(0)->c_str()), u"again");
    EXPECT_EQ(std::u16string(held->GetEntry(0)->c_str()), u"hello") << "the old table lives on";
    ASSERT_NE(GetStringTable("intro"), nullptr);
    EXPECT_EQ(GetStringTable("intro")->size(), 3u);
}

TEST_F(StringTables, DamagedTablesLoadAsFarAsTheirData) {
    testkit::StringTableSpec damaged = Table("enu", u"one");
    // A million strings are declared and three are present. The count must be bounded by the size
    // of the data, so that a false number cannot cause a huge allocation.
    damaged.declaredCount = 1000000;
    const std::vector<uint8_t> bytes = testkit::EncodeStringTable(damaged);
    StringTable table;
    ASSERT_TRUE(table.LoadFromBytes(bytes));
    EXPECT_TRUE(table.HadDamage());
    EXPECT_LE(table.GetCount(), static_cast<int32_t>(bytes.size()));
    EXPECT_EQ(std::u16string(table.GetEntry(0)->c_str()), u"one");
    EXPECT_EQ(std::u16string(table.GetEntry(2)->c_str()), u"third");
    // Loads beginnings of the table cut at every seventh byte. The result is not checked, because
    // the point is that LoadFromBytes returns wherever the data stops.
    for (size_t cut = 0; cut < bytes.size(); cut += 7) {
        StringTable partial;
        partial.LoadFromBytes(std::span(bytes).first(cut));
    }
    testkit::IffWriter open;
    open.BeginForm("DATA");
    open.BeginForm("LANG");
    std::vector<uint8_t> info;
    testkit::AppendText(info, "enu");
    for (const int32_t value : {1, 0}) {
        testkit::AppendI32(info, value);
    }
    testkit::AppendText(info, "open");
    for (const int32_t value : {0, 2}) {
        testkit::AppendI32(info, value);
    }
    open.Chunk("INFO", info);
    // The text has no closing NUL and is the only one, though the table has two entries. The first
    // must stop at the end of the chunk and the second be empty.
    open.Chunk("TEXT", {'a', 'b', 'c'});
    open.EndForm();
    open.EndForm();
    // The table object already holds the strings from above, and loading again replaces them.
    ASSERT_TRUE(table.LoadFromBytes(open.Bytes()));
    EXPECT_EQ(std::u16string(table.GetEntry(0)->c_str()), u"abc")
        << "a string without NUL ends with its chunk";
    EXPECT_EQ(std::u16string(table.GetEntry(1)->c_str()), u"");
    EXPECT_TRUE(table.HadDamage());
}

} // namespace
