/*
 * Feeds literal server texts to the messenger's date parser, address splitter and two stores, and
 * checks what comes out. Dates pass through ParseMailDate into a tm record and then through
 * MailSortTime into a sort key. List texts go into a store whose entries are read back by index,
 * so an index expectation also checks the sort order. A body payload needs a store that already
 * holds its message id. The store tests build their own stores; the time zone is the state they
 * share.
 */
#include "core/wide_text.h"
#include "messenger/mail_date.h"
#include "messenger/messenger_lines.h"
#include "messenger/messenger_stores.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Dates are read as local time: every test here runs in one fixed zone.
class FixedZone : public ::testing::Environment {
  public:
    // The final 1 replaces a TZ already set on the machine, so its own zone cannot shift a result.
    // UTC0 has offset zero and no daylight-saving rule.
    void SetUp() override { setenv("TZ", "UTC0", 1); }
};
// Initialising this pointer registers the environment before the tests start. GoogleTest owns the
// object from then on, so it must not be deleted here.
const auto* const Zone = ::testing::AddGlobalTestEnvironment(new FixedZone);

int64_t SortTimeOf(const char* text) {
    std::tm record{};
    // A failed parse is reported but does not stop the helper, which still returns a key for
    // whatever the record holds.
    EXPECT_EQ(ParseMailDate(&record, text), 0) << text;
    // The zones test expects a 2004 key above 2^31, while Unix seconds for that day are about 1.08
    // billion. The key must therefore not be compared with time().
    return MailSortTime(record);
}

TEST(MailDate, ZonesShiftTheSameClockTime) {
    int64_t est = SortTimeOf("Tue, Mar 9 10:00:00 2004 EST");
    EXPECT_EQ(SortTimeOf("Tue, Mar 9 10:00:00 2004 -0500"), est);
    // 10:00 EST is 15:00 universal time. At +0100 the same clock reading is 09:00 universal, six
    // hours or 21600 seconds earlier; PST gives 18:00, three hours later.
    EXPECT_EQ(SortTimeOf("Tue, Mar 9 10:00:00 2004 +0100"), est - 21600);
    EXPECT_EQ(SortTimeOf("Tue, Mar 9 10:00:00 2004 EDT"), est - 3600);
    EXPECT_EQ(SortTimeOf("Tue, Mar 9 10:00:00 2004 CST"), est + 3600);
    EXPECT_EQ(SortTimeOf("Tue, Mar 9 10:00:00 2004 PST"), est + 3 * 3600);
    EXPECT_EQ(SortTimeOf("Tue, Mar 9 10:00:00 2004 MDT"), est + 3600);
    // Universal time: no zone, a two-letter zone, one letter, GMT.
    int64_t ut = SortTimeOf("Tue, Mar 9 10:00:00 2004");
    EXPECT_EQ(ut, est - 5 * 3600);
    for (const char* text : {"Tue, Mar 9 10:00:00 2004 UT", "Tue, Mar 9 10:00:00 2004 Z",
                             "Tue, Mar 9 10:00:00 2004 GMT", "Tue, Mar 9 10:00:00 2004 +0000"}) {
        EXPECT_EQ(SortTimeOf(text), ut) << text;
    }
    // Above 2^31 seconds: the key must not wrap.
    EXPECT_GT(ut, int64_t{1} << 31);
}

TEST(MailDate, EveryMonthByItsLetters) {
    const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int i = 0; i < 12; ++i) {
        std::tm record{};
        // The weekday stays Mon although 2 January 1999 was a Saturday, so the parser must not
        // check the weekday against the date.
        std::string text = std::string("Mon, ") + months[i] + " 2 03:04:05 1999 GMT";
        ASSERT_EQ(ParseMailDate(&record, text), 0) << text;
        EXPECT_EQ(record.tm_mon, i) << text;
        EXPECT_EQ(record.tm_mday, 2);
        EXPECT_EQ(record.tm_year, 99);
        EXPECT_EQ(record.tm_hour, 3);
    }
}

TEST(MailDate, MalformedTexts) {
    struct Case {
        const char* text;
        int result;
    };
    // A result of -1 means there was nothing to read, and -2 means text that does not parse. The
    // cases cover an unknown zone, an offset with a letter or three digits, missing parts, and a
    // day too large for a 32-bit int.
    const Case cases[] = {
        {"", -1},
        {"   \t ", -1},
        {"Tue, Mar 9 10:00:00 2004 J", -2},
        {"Tue, Mar 9 10:00:00 2004 XST", -2},
        {"Tue, Mar 9 10:00:00 2004 +01a0", -2},
        {"Tue, Mar 9 10:00:00 2004 +010", -2},
        {"Tue, Mar 9 10:00:00 2004 ABCDEF", -2},
        {"Tue, Xyz 9 10:00:00 2004 GMT", -2},
        {"Tue, Mar 9 10:00 2004", -2},
        {"Tue, Mar 9", -2},
        {"Tue", -2},
        {"Tue, Mar 99999999999 10:00:00 2004", -2},
    };
    for (const Case& c : cases) {
        std::tm record{};
        EXPECT_EQ(ParseMailDate(&record, c.text), c.result) << c.text;
    }
    EXPECT_EQ(ParseMailDate(nullptr, "Tue, Mar 9 10:00:00 2004"), -1);
}

TEST(SplitAddressPart, DelimitersCapacityAndLineEnd) {
    struct Case {
        std::u16string_view source;
        char16_t opening;
        size_t capacity;
        std::u16string_view part;
    };
    // The part runs from the opening delimiter to its partner, the line end or the end of the
    // text, and the opening must be on the first line. Capacity counts one unit more than can be
    // returned: 4 yields abc, and 0 yields nothing.
    const Case cases[] = {
        {u"<a@b> \"Ann\" (friend)", u'<', 256, u"a@b"},
        {u"<a@b> \"Ann\" (friend)", u'"', 256, u"Ann"},
        {u"<a@b> \"Ann\" (friend)", u'(', 256, u"friend"},
        {u"[x] {y}", u'{', 256, u"y"},
        {u"[x] {y}", u'[', 256, u"x"},
        {u"no delimiter", u'<', 256, u""},
        {u"<unclosed", u'<', 256, u"unclosed"},
        {u"<cut\r\nrest>", u'<', 256, u"cut"},
        {u"first line\n<second>", u'<', 256, u""},
        {u"<abcdef>", u'<', 4, u"abc"},
        {u"<abcdef>", u'<', 0, u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitAddress(c.source, c.opening, c.capacity), c.part) << NarrowedText(c.source);
    }
}

TEST(MessageList, EntriesAreStoredInOrderWithTheirHeaders) {
    MessageStore store;
    // Entries start at a number line, with either kind of line end. Five numbers appear but four
    // entries are stored, because 0 makes none. Sorting by recipient and then date gives ids 9, 8,
    // 5, 12: no name, Al, then Bob on 8 March before Bob on 9 March.
    std::vector<MessengerCommand> commands = store.ParseMessageList(u"12\r\n"
                                                                    u"To: <7@mail> \"Bob\" (x)\r\n"
                                                                    u"From: <3@mail> \"Ann\" (y)\r\n"
                                                                    u"Date: Tue, Mar 9 10:00:00 2004 EST\r\n"
                                                                    u"Subject: Later\r\n"
                                                                    u"Read: 1\r\n"
                                                                    u"X-Other: skipped\r\n"
                                                                    u"5\n"
                                                                    u"To: \"Bob\"\n"
                                                                    u"Date: Mon, Mar 8 10:00:00 2004 EST\n"
                                                                    u"Subject: Earlier\n"
                                                                    u"Read: x\n"
                                                                    u"8\n"
                                                                    u"To: \"Al\"\n"
                                                                    u"Subject: no date, no read header\n"
                                                                    u"0\n"
                                                                    u"9\n"
                                                                    u"Subject: " +
                                                                    std::u16string(400, u's') + u"\n");
    EXPECT_TRUE(commands.empty());
    ASSERT_EQ(store.Count(), 4u);
    EXPECT_EQ(store.At(0).toName, u"");
    EXPECT_EQ(store.At(0).id, 9);
    EXPECT_EQ(store.At(0).subject.size(), MessengerFieldUnits);
    EXPECT_EQ(store.At(1).toName, u"Al");
    EXPECT_EQ(store.At(1).dateText, u"");
    EXPECT_EQ(store.At(1).sortTime, 0);
    EXPECT_EQ(store.At(2).subject, u"Earlier");
    EXPECT_EQ(store.At(2).readState, 0);
    const MessengerMessage& later = store.At(3);
    EXPECT_EQ(later.id, 12);
    EXPECT_EQ(later.toAddress, u"7@mail");
    EXPECT_EQ(later.toName, u"Bob");
    EXPECT_EQ(later.fromAddress, u"3@mail");
    EXPECT_EQ(later.fromName, u"Ann");
    EXPECT_EQ(later.dateText, u"3/9/04");
    EXPECT_EQ(later.readState, 1);
    EXPECT_FALSE(later.bodyLoaded);
    // Only id 12 carries a Read value of 1. A missing header and the unreadable x both count as
    // unread, which leaves three.
    EXPECT_EQ(store.CountUnread(), 3u);
}

TEST(MessageList, SameNameAndDateGoesAfterEarlierOnes) {
    MessageStore store;
    store.ParseMessageList(u"1\nTo: \"Bob\"\nDate: Tue, Mar 9 10:00:00 2004 GMT\n"
                           u"2\nTo: \"Bob\"\nDate: Tue, Mar 9 09:00:00 2004 GMT\n"
                           u"3\nTo: \"Bob\"\nDate: Tue, Mar 9 10:00:00 2004 GMT\n");
    ASSERT_EQ(store.Count(), 3u);
    // Id 2 is an hour earlier and comes first. Ids 1 and 3 tie and keep their arrival order.
    EXPECT_EQ(store.At(0).id, 2);
    EXPECT_EQ(store.At(1).id, 1);
    EXPECT_EQ(store.At(2).id, 3);
}

TEST(MessageList, NewAddressNoticeIsAcknowledgedNotStored) {
    MessageStore store;
    std::vector<MessengerCommand> commands =
        store.ParseMessageList(u"44\nFrom: \"0\"<0@0>(0)\nSubject: new_address\n"
                               u"45\nTo: \"Bob\"\n");
    EXPECT_TRUE(store.NewAddressNotice());
    ASSERT_EQ(store.Count(), 1u);
    EXPECT_EQ(store.At(0).id, 45);
    // The store sends nothing itself: it returns the commands for its caller, first the deletion
    // of notice 44, then the request for addresses.
    EXPECT_EQ(commands,
              (std::vector<MessengerCommand>{{GmsDeleteMessage, u"44"}, {GmsRequestAddresses, u""}}));
}

TEST(MessageList, TextWithoutFinalLineEndAndAFullStore) {
    MessageStore store;
    // A lone number without a line end does not make an entry.
    store.ParseMessageList(u"3");
    EXPECT_EQ(store.Count(), 0u);
    std::u16string list;
    for (int id = 1; id <= 2100; ++id) {
        list += WidenedText(std::to_string(id)) + u"\nTo: \"x\"\n";
    }
    store.ParseMessageList(list);
    EXPECT_EQ(store.Count(), MessengerStoreEntries);
    // An index of -1 becomes the largest size_t. Both this and the index one past the end must
    // leave the store unchanged.
    store.Delete(static_cast<size_t>(-1));
    store.Delete(store.Count());
    EXPECT_EQ(store.Count(), MessengerStoreEntries);
    store.Delete(0);
    EXPECT_EQ(store.Count(), MessengerStoreEntries - 1);
}

TEST(MessageBody, AttachCases) {
    struct Case {
        std::u16string_view payload;
        std::optional<size_t> index;
        bool reload;
        std::u16string_view body;
    };
    // The body follows the first blank line, and the five units of line end, dot, line end are cut
    // from its tail. A dot directly after the blank line lacks the leading line end, so it stays.
    // A dead payload asks for a reload; an unknown id such as 8 does not.
    const Case cases[] = {
        {u"7\r\nFrom: x\r\n\r\nHello\r\nthere", 0, false, u"Hello\r\nthere"},
        {u"7\r\nFrom: x\r\n\r\nHello\r\n.\r\n", 0, false, u"Hello"},
        {u"7\r\n\r\n\r\n.\r\n", 0, false, u""},
        {u"7\r\nFrom: x\r\n\r\n.\r\n", 0, false, u".\r\n"},
        {u"7\r\nFrom: x\r\n\r\nab", 0, false, u"ab"},
        {u"7\r\nFrom: x", 0, false, u""},
        {u"7", 0, false, u""},
        {u"7\r\ndead\r\nmore", std::nullopt, true, u""},
        {u"8\r\n\r\nbody", std::nullopt, false, u""},
    };
    for (const Case& c : cases) {
        MessageStore store;
        store.ParseMessageList(u"7\nTo: \"Bob\"\n");
        bool reload = false;
        EXPECT_EQ(store.AttachMessageBody(c.payload, reload), c.index) << NarrowedText(c.payload);
        EXPECT_EQ(reload, c.reload);
        EXPECT_EQ(store.At(0).bodyLoaded, c.index.has_value());
        EXPECT_EQ(store.At(0).body, c.body) << NarrowedText(c.payload);
    }
}

TEST(AddressList, SystemEntriesFirstThenByNameAndDescription) {
    AddressStore store;
    // The control character before system marks a system entry, which sorts ahead of the names.
    // The two Bea entries are ordered by description, home before work, and the line with a lone
    // dot ends the list.
    store.ParseAddressList(u"<b@m> \"Bea\" (work)\r\n"
                           u"<s@m> \"Zed\" (\u0003system)\n"
                           u"<a@m> \"Bea\" (home)\n"
                           u"<c@m> \"Al\" (pal)\n"
                           u".\n"
                           u"<d@m> \"Never\" (stored)\n");
    ASSERT_EQ(store.Count(), 4u);
    EXPECT_TRUE(store.At(0).systemEntry);
    EXPECT_EQ(store.At(0).address, u"s@m");
    EXPECT_EQ(store.At(1).name, u"Al");
    EXPECT_EQ(store.At(2).description, u"home");
    EXPECT_EQ(store.At(3).description, u"work");
    EXPECT_FALSE(store.At(3).systemEntry);
    store.Delete(0);
    EXPECT_EQ(store.At(0).name, u"Al");
    store.Clear();
    EXPECT_EQ(store.Count(), 0u);
}

} // namespace
