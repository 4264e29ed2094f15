/*
 * Checks the help system from its index text up to the server command that opens it.
 * ParseHelpIndex turns TAB-separated lines into topics whose title, keywords and body are string
 * numbers, and the Help pages look those strings up and build HTML from them. Help keeps its
 * topics, history, recent topics, search results and waiting mark as shared static state, so the
 * fixture resets it around each test. Navigation records a page, and the context help window shows
 * the page or, while it is closed, the mark waits instead.
 */
#include "tests/windows/window_text_fixture.h"

#include "core/missing_resources.h"
#include "core/wide_text.h"
#include "net/packet_fields.h"
#include "resources/cliloc.h"
#include "resources/localisation.h"
#include "testkit/cliloc_writer.h"
#include "ui/html_view.h"
#include "windows/help/context_help_gump.h"
#include "windows/help/help_index.h"
#include "windows/help/help_pages.h"
#include "windows/server/extended_command_windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Related = std::vector<int32_t>;

TEST(HelpIndexFile, LinesDefineTopicsAsTheFileSays) {
    HelpIndexReport report;
    // Only 5, 7 and 10 become topics. The line of 8 has blanks for TABs and so is a single field,
    // the # line is skipped without being counted, and the empty line is not counted either. With
    // both lines for 9 gone, the 9 related to topic 5 has nothing to point to.
    const HelpTopicMap topics = ParseHelpIndex("5\t11\t12\t13\t7\t9\n"
                                               "@7\t14\t15\t16\n"
                                               "8 11 12 13\n"
                                               "# 9\t1\t2\t3\n"
                                               "9\t1\t0\t3\n"
                                               "10\t\t\t21\t22\t\t23\r\n"
                                               "\n"
                                               "11\t31\t32\n",
                                               &report);
    ASSERT_EQ(topics.size(), 3u);
    const HelpTopic& five = topics.at(5);
    EXPECT_EQ(five.title, 11u);
    EXPECT_EQ(five.keywords, 12u);
    EXPECT_EQ(five.body, 13u);
    EXPECT_TRUE(five.listed);
    EXPECT_EQ(five.related, (Related{7})) << "9 names no topic and is dropped";
    EXPECT_FALSE(topics.at(7).listed);
    EXPECT_EQ(topics.at(10).body, 23u) << "runs of TABs are one separator";
    EXPECT_EQ(report.incompleteLines, 3) << "blanks, a zero number, three fields";
    EXPECT_EQ(report.unknownRelated, 1);
    EXPECT_EQ(report.overlongLines, 0);
}

TEST(HelpIndexFile, ALaterLineReplacesAnEarlierOneWhole) {
    // Topic 6 exists, so the first line's related entry would be kept if the two lines for 4 were
    // merged. The empty list shows that nothing of the first line remains.
    const HelpTopicMap topics = ParseHelpIndex("4\t1\t2\t3\t6\n6\t7\t8\t9\n@4\t10\t11\t12\n");
    EXPECT_EQ(topics.at(4).title, 10u);
    EXPECT_FALSE(topics.at(4).listed);
    EXPECT_TRUE(topics.at(4).related.empty());
}

TEST(HelpIndexFile, AnOverlongLineIsDroppedWithItsTail) {
    const std::string tail = "\t30\t31\t32\t33";
    // One character over the limit, with the tail shaped like a complete line for topic 30. A
    // reader that cut the line and went on with the rest could take that tail for a topic.
    const std::string longLine = std::string(MaxHelpIndexLine + 1 - tail.size(), '#') + tail;
    // The fields take 7 characters and the blanks fill the line to exactly the limit, so this is
    // the longest line that is accepted.
    const std::string justFits = "2\t3\t4\t5" + std::string(MaxHelpIndexLine - 7, ' ');
    HelpIndexReport report;
    const HelpTopicMap topics = ParseHelpIndex(longLine + "\n" + justFits + "\n1\t2\t3\t4", &report);
    EXPECT_EQ(report.overlongLines, 1);
    EXPECT_EQ(topics.count(30), 0u) << "the long line's tail is no line of its own";
    EXPECT_EQ(topics.count(2), 1u) << "510 characters still fit";
    EXPECT_EQ(topics.count(1), 1u) << "a last line without a line feed";
}

TEST(HelpIndexFile, HostileNumbersStayInRange) {
    // Numbers too large are held at the top of the range, so the first topic's id and its related
    // entry both become INT32_MAX and still match. 4294967296 is 2^32: cut to 32 bits it would be
    // 0, and a zero number would drop the whole line.
    const HelpTopicMap topics =
        ParseHelpIndex("99999999999999\t-5\t4294967296\t1\t99999999999999\n-3\t1\t1\t1\tx\t-3\n");
    ASSERT_EQ(topics.size(), 2u);
    EXPECT_EQ(topics.begin()->first, -3);
    EXPECT_EQ(topics.at(-3).related, (Related{-3})) << "text fields read as 0 and name no topic";
    EXPECT_EQ(topics.at(INT32_MAX).related, (Related{INT32_MAX}));
}

class HelpPages : public WindowTextFixture {
  protected:
    void SetUp() override {
        WindowTextFixture::SetUp();
        OpenInstall(true);
        MegaCliloc::AddRecords(testkit::EncodeCliloc({
            {100, "Boats"},
            {101, "sail OAR"},
            {102, "Rowing across water."},
            {110, "Maps"},
            {111, "chart"},
            {112, "Reading a map."},
            {120, "Hidden"},
            {121, "secret"},
            {122, "Boats are not hidden."},
            {3010007, "Related"},
            {3010011, "Nothing found."},
        }));
        Help::Reset();
        // Topics 5 and 9 point to each other, 5 also points to 7, and 7 is unlisted with no
        // related topics. The pages below depend on these differences.
        Help::SetTopics(ParseHelpIndex("5\t100\t101\t102\t7\t9\n@7\t120\t121\t122\n9\t110\t111\t112\t5\n"));
    }
    void TearDown() override {
        Help::Reset();
        MegaCliloc::Clear();
        WindowTextFixture::TearDown();
    }
    // The fields start with the kind of command and follow the five header bytes. Only the low
    // length byte is filled in, so a packet must stay below 256 bytes.
    static PacketStatus Command(std::vector<uint8_t> fields) {
        std::vector<uint8_t> packet{0xBF, 0, 0, 0, 0x17};
        packet.insert(packet.end(), fields.begin(), fields.end());
        packet[2] = static_cast<uint8_t>(packet.size());
        PacketReader reader(packet, 2);
        return HandleHelpCommand(reader);
    }
};

TEST_F(HelpPages, EachKindOfPageIsBuiltAsHtml) {
    // Topic 7 is missing because the @ in its line keeps it off the index. It can still be reached
    // through a related link, the search or its own page.
    EXPECT_EQ(Help::BuildIndexPage(), u"<A HREF=\"?RelatedTopics5\">[+]</A> <A HREF=\"?5\">Boats</A><BR>"
                                      u"<A HREF=\"?RelatedTopics9\">[+]</A> <A HREF=\"?9\">Maps</A><BR>");
    EXPECT_EQ(Help::BuildTopicPage(5),
              u"<U>BOATS</U> <A HREF=\"?RelatedTopics5\">Related</A><BR>Rowing across water.");
    EXPECT_EQ(Help::BuildTopicPage(7), u"<U>HIDDEN</U><BR>Boats are not hidden.");
    EXPECT_EQ(Help::BuildTopicPage(6), u"");
    // The topic itself comes first in capitals, then its related ones. Topic 7 has no related
    // topics, so three blanks take the place of its [+] link.
    EXPECT_EQ(Help::BuildRelatedTopicsPage(5),
              u"<A HREF=\"?5\">BOATS</A><BR>"
              u"   <A HREF=\"?7\">Hidden</A><BR>"
              u"<A HREF=\"?RelatedTopics9\">[+]</A> <A HREF=\"?9\">Maps</A><BR>");
    EXPECT_EQ(Help::BuildRelatedTopicsPage(6), u"");
    EXPECT_EQ(Help::BuildRecentTopicsPage(), u"");
    EXPECT_EQ(Help::BuildSearchResultsPage(), u"Nothing found.");
    // Recent topics are listed newest first, so 7 comes before 9 although 9 was visited earlier.
    Help::NavigateTo(TopicPage, 9, {});
    Help::NavigateTo(TopicPage, 404, {});
    Help::NavigateTo(TopicPage, 7, {});
    EXPECT_EQ(Help::BuildRecentTopicsPage(), u"<A HREF=\"?7\">Hidden</A><BR><A HREF=\"?9\">Maps</A><BR>")
        << "ids that name no topic are left out";
}

TEST_F(HelpPages, AMissingStringLeavesAnEmptyTitle) {
    Help::SetTopics(ParseHelpIndex("3\t900\t901\t902\n"));
    EXPECT_EQ(Help::BuildIndexPage(), u"   <A HREF=\"?3\"></A><BR>");
    EXPECT_EQ(Help::BuildTopicPage(3), u"<U></U><BR>");
}

TEST_F(HelpPages, ATopicTheIndexLacksAndAStringATopicLacksAreReportedOnce) {
    Help::SetTopics(ParseHelpIndex("5\t100\t101\t102\n3\t900\t101\t102\n"));
    // Reporting must be on before the pages are built. Topic 5 has all its strings and adds no
    // line; the repeated calls for topic 6 and string 900 must not add a second one.
    ReportAllMissingResources(true);
    testing::internal::CaptureStderr();
    Help::BuildTopicPage(5);
    Help::BuildTopicPage(6);
    Help::BuildRelatedTopicsPage(6);
    Help::BuildTopicPage(3);
    Help::BuildTopicPage(3);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "missing resource: help topic 6\nmissing resource: localised string 900\n");
}

TEST_F(HelpPages, TheSearchFindsAnyWordInAnyCase) {
    struct Case {
        const char16_t* query;
        Related found;
    };
    // Words are taken in query order and each adds the topics it finds that are not yet in the
    // list. For "hidden boats", the first word finds 7 and the second finds 5 and 7, which gives
    // 7, 5. A word may match inside a longer one, as ROW does in "Rowing", and may come from the
    // title, the keywords or the body.
    const Case cases[] = {
        {u"boats", {5, 7}},
        {u"BOATS", {5, 7}},
        {u"oar", {5}},
        {u"ROW", {5}},
        {u"map\tsecret", {9, 7}},
        {u"hidden boats", {7, 5}},
        {u"a  zebra", {5, 7, 9}},
        {u"zebra", {}},
        {u"  ", {}},
        {u"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Help::Search(c.query), static_cast<int32_t>(c.found.size())) << NarrowedText(c.query);
        EXPECT_EQ(Help::SearchResults(), c.found) << NarrowedText(c.query);
    }
    // Navigating to the results page runs the search itself, so no call to Search is needed first.
    Help::NavigateTo(SearchResultsPage, 0, u"CHART");
    EXPECT_EQ(Help::RenderCurrentPage(), u"<A HREF=\"?9\">Maps</A><BR>");
}

TEST_F(HelpPages, HistoryAndRecentTopicsKeepTheirLimits) {
    Help::NavigateTo(IndexPage, 0, {});
    for (int32_t round = 0; round < 3; ++round) {
        // This makes 120 visits to topic pages, enough to overrun both lists. Most of these ids
        // name no topic, yet they are recorded all the same; the check for a real topic comes only
        // when the recent page is built.
        for (int32_t topic = 1; topic <= 20; ++topic) {
            Help::NavigateTo(TopicPage, topic, {});
            Help::NavigateTo(TopicPage, 5, {});
        }
    }
    EXPECT_EQ(Help::History().size(), Help::MaxHistory);
    ASSERT_EQ(Help::RecentTopics().size(), Help::MaxRecentTopics);
    EXPECT_EQ(Help::RecentTopics().front(), 5);
    EXPECT_EQ(std::count(Help::RecentTopics().begin(), Help::RecentTopics().end(), 5), 1);
    // A repeated visit moves a topic to the front instead of adding it again. The list therefore
    // reads 5, then 20 down to 6, which is 1 + 15 = 16 entries.
    EXPECT_EQ(Help::RecentTopics()[1], 20);
    EXPECT_EQ(Help::RecentTopics().back(), 6) << "the oldest go first";
    Help::NavigateTo(RelatedTopicsPage, 9, {});
    EXPECT_EQ(Help::RecentTopics().front(), 5) << "only topic pages are recent topics";
}

TEST_F(HelpPages, BackWalksTheHistoryButKeepsItsLastPage) {
    // Initialize puts the index page in the history, so Back has a page to return from the start.
    Help::Initialize();
    ASSERT_EQ(Help::History().size(), 1u);
    EXPECT_EQ(Help::Back(), Help::BuildIndexPage());
    EXPECT_EQ(Help::History().size(), 1u);
    Help::NavigateTo(TopicPage, 9, {});
    Help::NavigateTo(RelatedTopicsPage, 9, {});
    // Back drops the page on show and returns the one before it, here topic 9 and then the index.
    EXPECT_EQ(Help::Back(), Help::BuildTopicPage(9));
    EXPECT_EQ(Help::Back(), Help::BuildIndexPage());
    EXPECT_EQ(Help::History().size(), 1u);
}

TEST_F(HelpPages, OpeningATopicMarksTheHelpButtonOrShowsTheWindow) {
    OpenHelpTopic(0, true);
    EXPECT_EQ(ContextHelpGump::Current(), nullptr) << "topic 0 opens nothing";
    EXPECT_TRUE(Help::History().empty());

    // Without the show flag and with no window open, the topic is still navigated to, and only the
    // mark tells the player about it.
    OpenHelpTopic(9, false);
    EXPECT_EQ(ContextHelpGump::Current(), nullptr);
    EXPECT_TRUE(Help::IsHelpWaiting());
    EXPECT_EQ(Help::RecentTopics().front(), 9);

    OpenHelpTopic(5, true);
    ContextHelpGump* window = ContextHelpGump::Current();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(Help::IsHelpWaiting()) << "the window takes the mark off";
    EXPECT_EQ(window->PageText(), Help::BuildTopicPage(5));

    // The show flag matters only while the window is closed. An open window takes each new page,
    // unless that page is empty as for this unknown topic.
    OpenHelpTopic(404, false);
    EXPECT_EQ(window->PageText(), Help::BuildTopicPage(5)) << "an empty page leaves the text";
    OpenHelpTopic(9, false);
    EXPECT_EQ(window->PageText(), Help::BuildTopicPage(9)) << "an open window shows it";
}

TEST_F(HelpPages, TheServersHelpCommand) {
    // Kind 1 carries a four-byte topic id, high byte first, and then a show flag. Here the topic
    // is 9 and the flag is 0, so only the mark is set.
    EXPECT_EQ(Command({1, 0, 0, 0, 9, 0}), PacketStatus::Handled);
    EXPECT_EQ(ContextHelpGump::Current(), nullptr);
    EXPECT_TRUE(Help::IsHelpWaiting());
    // Kind 2 takes the waiting mark off and needs no further fields.
    EXPECT_EQ(Command({2}), PacketStatus::Handled);
    EXPECT_FALSE(Help::IsHelpWaiting());
    for (const uint8_t kind : {3, 4, 5}) {
        EXPECT_EQ(Command({kind, 1}), PacketStatus::Handled) << "nothing while closed";
    }
    EXPECT_EQ(ContextHelpGump::Current(), nullptr);

    EXPECT_EQ(Command({1, 0, 0, 0, 5, 1}), PacketStatus::Handled);
    ContextHelpGump* window = ContextHelpGump::Current();
    ASSERT_NE(window, nullptr);
    struct Place {
        uint8_t position;
        int32_t x, y;
    };
    // Positions 1 to 9 form a grid, row by row, in steps of 120 across and 90 down: position 6 is
    // column 2, row 1, so 240, 90. Values outside the grid, such as 0 and 10, go to the place of
    // 9.
    const Place places[] = {{1, 0, 0},     {2, 120, 0},   {3, 240, 0},   {4, 0, 90},
                            {5, 120, 90},  {6, 240, 90},  {7, 0, 180},   {8, 120, 180},
                            {9, 240, 180}, {0, 240, 180}, {10, 240, 180}};
    for (const Place& p : places) {
        EXPECT_EQ(Command({3, p.position}), PacketStatus::Handled);
        EXPECT_EQ(window->Left(), p.x) << int(p.position);
        EXPECT_EQ(window->Top(), p.y) << int(p.position);
    }

    EXPECT_EQ(Command({5, 1}), PacketStatus::Handled);
    window->OnRButtonUp(5, 5);
    EXPECT_FALSE(window->IsClosed()) << "pinned";
    // Any nonzero value can switch a setting on, as 7 does here. The window stands at 240 from the
    // last position above, and the 20-pixel drag must leave it there.
    EXPECT_EQ(Command({4, 7}), PacketStatus::Handled);
    window->OnLButtonDown(10, 10);
    window->OnMouseDrag(30, 30);
    window->OnLButtonUp(30, 30);
    EXPECT_EQ(window->Left(), 240) << "fixed in place";
    // Both settings are taken back with 0 before the right button is tried again, so the window
    // can close this time.
    EXPECT_EQ(Command({4, 0}), PacketStatus::Handled);
    EXPECT_EQ(Command({5, 0}), PacketStatus::Handled);
    window->OnRButtonUp(5, 5);
    EXPECT_TRUE(window->IsClosed());

    EXPECT_EQ(Command({77}), PacketStatus::Handled) << "other kinds do nothing";
    // Each packet ends before a field its kind needs: no kind at all, an id of three bytes, an id
    // without the show flag, and kinds 3 and 4 without their value.
    for (const std::vector<uint8_t>& cut :
         {std::vector<uint8_t>{}, {1, 0, 0, 0}, {1, 0, 0, 0, 5}, {3}, {4}}) {
        EXPECT_EQ(Command(cut), PacketStatus::Malformed) << cut.size();
    }
}

} // namespace
