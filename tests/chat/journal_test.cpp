/*
 * Checks the journal kept in memory, the prefixes and cuts applied to shown lines, and the
 * optional log file. Lines go in through the Add functions, which drop the oldest entry once the
 * list is full, tell the registered views and, with the option on, append to the log. The log
 * tests set the file name and the option first, add lines, and then close the log to read its
 * bytes. State and log file are cleared before and after each test, because both would carry over.
 */
#include "chat/chat_services.h"
#include "chat/journal.h"
#include "chat/journal_log.h"
#include "core/hook_tables.h"
#include "platform/files.h"
#include "settings/options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

class JournalTest : public ::testing::Test {
  protected:
    void SetUp() override { Fresh(); }
    void TearDown() override { Fresh(); }
    static void Fresh() {
        ResetProcessState();
        std::filesystem::remove(platform::PrivateDataFolder() + "/journal.txt");
    }
    // Closing first makes sure that what was written is in the file. Binary mode keeps the line
    // ends as they are, and a line added later opens the log again.
    static std::string LogBytes() {
        CloseJournalLog();
        std::ifstream in(platform::PrivateDataFolder() + "/journal.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

struct CountingView : JournalView {
    int added = 0;
    void OnJournalLineAdded() override { ++added; }
};

TEST_F(JournalTest, TheHundredAndFirstLineDropsTheOldestAndAViewOnItMovesOn) {
    CountingView view;
    // The journal is given a pointer to a local object, so the view has to be removed before the
    // test ends.
    AddJournalView(&view);
    for (int i = 0; i < 100; ++i) {
        AddJournalText("line " + std::to_string(i), i);
    }
    const Journal& journal = TheJournal();
    ASSERT_EQ(journal.entries.size(), MaxJournalEntries);
    // Entries are found by a running number and not by index, so a view's position keeps its
    // meaning when the front of the list is dropped.
    const uint64_t viewTop = journal.FirstNumber();
    EXPECT_EQ(journal.EntryNumbered(viewTop)->text, "line 0");

    AddJournalTextWide(u"line 100", 5);
    EXPECT_EQ(journal.entries.size(), MaxJournalEntries);
    EXPECT_EQ(journal.entries.front().text, "line 1");
    EXPECT_TRUE(journal.entries.back().unicode);
    EXPECT_EQ(journal.entries.back().wideText, u"line 100");
    EXPECT_EQ(journal.entries.back().hue, 5);
    EXPECT_EQ(journal.EntryNumbered(viewTop), nullptr) << "the line a view began with is gone";
    EXPECT_EQ(journal.EntryNumbered(std::max(viewTop, journal.FirstNumber()))->text, "line 1");
    // 100 narrow lines and one wide line. Dropping the oldest entry causes no extra call.
    EXPECT_EQ(view.added, 101);
    RemoveJournalView(&view);
}

TEST_F(JournalTest, ShownLinesStartWithTheirSpeakerOrWhatWasSeen) {
    struct Case {
        std::string prefix;
        std::string line;
    };
    // A long name is cut to 29 characters before the prefix's ": ".
    std::string cutLine(29, 'n');
    // The prefix is cut, not the line: 29 letters of the 40, then ": " and the whole text.
    cutLine += ": hello";
    const Case cases[] = {
        {"", "hello"},
        {SpeakerPrefix("Bob"), "Bob: hello"},
        {std::string(SeenPrefix), "You see: hello"},
        {SpeakerPrefix(std::string(40, 'n')), cutLine},
    };
    for (const Case& c : cases) {
        AddShownJournalText(c.prefix, "hello", 7);
        EXPECT_EQ(TheJournal().entries.back().text, c.line);
        EXPECT_EQ(TheJournal().entries.back().hue, 7);
    }
    AddShownJournalTextWide(SpeakerPrefix("Ann"), u"\u4e2d", 0);
    EXPECT_TRUE(TheJournal().entries.back().unicode);
    EXPECT_EQ(TheJournal().entries.back().wideText, u"Ann: \u4e2d");
}

TEST_F(JournalTest, AShownLineHasWhatTheWindowShows) {
    // The length is passed explicitly because a view made from the bare literal would already end
    // at the first NUL and test nothing.
    AddShownJournalText("Bob: ", std::string_view("up to\0the end", 14), 0);
    EXPECT_EQ(TheJournal().entries.back().text, "Bob: up to") << "the text ends at its first NUL";
    AddShownJournalTextWide("", std::u16string(3000, u'z'), 0);
    EXPECT_EQ(TheJournal().entries.back().wideText, std::u16string(2048, u'z')) << "cut as long texts are";
}

TEST_F(JournalTest, LogWritesCrLfLinesOrUtf16WithItsOwnLineEnd) {
    // Naming the file does not start the log. The first line is added while the option is off and
    // is missing from the bytes compared below.
    SetJournalLogFile("journal.txt");
    AddJournalText("before the log is on", 0);
    SetBoolOption(u"SaveJournal", true);
    AddJournalText("hi", 0);
    AddJournalTextWide(u"w\u00e9\u4e2dx", 0);
    // Another player's line cannot start a line of its own in the log.
    AddJournalText("a\r\nforged", 0);
    // In the narrow log, units outside ASCII are left out, so four units become "wx". The CR and
    // LF inside the third text are dropped as well, which keeps it on one line.
    EXPECT_EQ(LogBytes(), "hi\r\nwx\r\naforged\r\n");

    std::filesystem::remove(platform::PrivateDataFolder() + "/journal.txt");
    SetBoolOption(u"JournalSaveUnicode", true);
    AddJournalText("hi", 0);
    AddJournalTextWide(u"", 0);
    AddJournalTextWide(u"\u4e2d", 0);
    // Units are stored low byte first and a line ends in LF, then CR. The three lines take 4 + 4,
    // 0 + 4 and 2 + 4 bytes, 18 in total; the length is given because the bytes contain NULs.
    EXPECT_EQ(LogBytes(), std::string("h\0i\0\n\0\r\0"
                                      "\n\0\r\0"
                                      "\x2d\x4e\n\0\r\0",
                                      18));
}

TEST_F(JournalTest, LogStaysInTheDataFolderWhateverTheSettingNames) {
    struct Case {
        const char* setting;
        std::string file;
    };
    // What follows the last slash or backslash is kept as the file name. If that is empty or "..",
    // the path is empty.
    const Case cases[] = {
        {"journal.txt", "journal.txt"},
        {"C:\\Logs\\journal.txt", "journal.txt"},
        {"../../.bashrc", ".bashrc"},
        {"/etc/passwd", "passwd"},
        {"..", ""},
        {"logs/", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SetJournalLogFile(c.setting);
        const std::string path = JournalLogPath();
        if (c.file.empty()) {
            EXPECT_EQ(path, "") << c.setting;
        } else {
            EXPECT_EQ(path, platform::PrivateDataFolder() + "/" + c.file) << c.setting;
        }
    }
}

TEST_F(JournalTest, ALinkInPlaceOfTheLogIsNotFollowed) {
    const std::string folder = platform::PrivateDataFolder();
    const std::string target = folder + "/elsewhere.txt";
    // create_symlink fails when the name already exists, so a link left by an aborted run has to
    // go first.
    std::filesystem::remove(folder + "/linked.txt");
    std::ofstream(target) << "keep";
    std::filesystem::create_symlink(target, folder + "/linked.txt");
    SetJournalLogFile("linked.txt");
    SetBoolOption(u"SaveJournal", true);
    AddJournalText("line", 0);
    EXPECT_EQ(TheJournal().entries.back().text, "line") << "the journal itself goes on";
    CloseJournalLog();
    std::ifstream in(target);
    // The link's target still holds its old content, although the same line did reach the journal
    // in memory.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep");
    std::filesystem::remove(folder + "/linked.txt");
    std::filesystem::remove(target);
}

} // namespace
