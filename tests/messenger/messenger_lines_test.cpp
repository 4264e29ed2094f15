/*
 * Exercises the messenger's text protocol without a socket: composing commands, encoding them,
 * parsing received lines and cutting a byte stream into lines. The encoder also makes the input
 * for the receiving tests, so Wire strips the NUL unit for the parser while Stream keeps it for
 * the splitter. SplitterRun passes what the splitter hands over on to the parser and records
 * refused lines under a marker, so an unexpected extra line shows up in the comparison.
 */
#include "core/wide_text.h"
#include "messenger/messenger_line_splitter.h"
#include "messenger/messenger_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

// The parser is tested on what the splitter would hand it, a line without its terminator. Empty
// text relies on the encoder still writing the two terminator bytes.
std::vector<uint8_t> Wire(std::u16string_view text) {
    std::vector<uint8_t> bytes = EncodeGmsLine(text);
    return {bytes.begin(), bytes.end() - 2}; // without the NUL unit
}

// A helper that returns a value can't use the ASSERT macros, so a refusal is reported here and the
// caller still compares the returned text.
std::u16string Compose(int kind, std::u16string_view argument) {
    std::u16string line;
    EXPECT_TRUE(FormatGmsCommand(line, kind, argument));
    return line;
}

TEST(MessengerCommands, EveryKindComposesItsGoldenLine) {
    struct Case {
        // Kept as a plain int so the table can also pass 0, 16 and -1, which fall through to the
        // ECHO form.
        int kind;
        std::u16string_view argument;
        std::u16string_view line;
    };
    // Kinds 2, 9 and 13 drop their argument but keep the space after the word. Kind 7 has a line
    // break in place of that space, because its argument is a whole message with headers.
    const Case cases[] = {
        {1, u"http://mail.example/default.htm", u"/g http://mail.example/default.htm\r\n"},
        {2, u"ignored", u"/b \r\n"},
        {3, u"<7@mail> <a@b> \"Ann\" (friend)", u"/a <7@mail> <a@b> \"Ann\" (friend)\r\n"},
        {4, u"<a@b> \"Ann\" (friend)", u"/d <a@b> \"Ann\" (friend)\r\n"},
        {5, u"<a@b> \"Ann\" (friend)", u"/v <a@b> \"Ann\" (friend)\r\n"},
        {6, u"42", u"/r 42\r\n"},
        {7, u"To: <a@b>\r\n\r\nhi", u"/x\r\nTo: <a@b>\r\n\r\nhi\r\n"},
        {8, u"42", u"/o 42\r\n"},
        {9, u"ignored", u"/s \r\n"},
        {10, u"12 Ann", u"/i 12 Ann\r\n"},
        {11, u"12 Ann", u"/e 12 Ann\r\n"},
        {12, u"12 Ann hello", u"/m 12 Ann hello\r\n"},
        {13, u"ignored", u"/y \r\n"},
        {14, u"42 1", u"/j 42 1\r\n"},
        {15, u"what", u"/q what\r\n"},
        {0, u"leaving", u"ECHO: leaving\r\n"},
        {16, u"x", u"ECHO: x\r\n"},
        {-1, u"", u"ECHO: \r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Compose(c.kind, c.argument), c.line) << "kind " << c.kind;
    }
}

TEST(MessengerCommands, ComposedLineGoesOutLowByteFirstWithItsNul) {
    // Five units and the NUL make 12 bytes; the empty argument still leaves the space in the line.
    EXPECT_EQ(EncodeGmsLine(Compose(GmsRequestList, u"")),
              (std::vector<uint8_t>{'/', 0, 's', 0, ' ', 0, '\r', 0, '\n', 0, 0, 0}));
    // A unit above 0xFF shows that the high byte is carried along: 0x20AC goes out as AC, then 20.
    EXPECT_EQ(EncodeGmsLine(u"\u20AC"), (std::vector<uint8_t>{0xAC, 0x20, 0, 0}));
}

TEST(MessengerCommands, ComposerRefusesWhatWouldNotFitOrWouldSplitTheLine) {
    // "/g " + argument + "\r\n" is 5 units around the argument.
    std::u16string longest(GmsMaxComposedUnits - 5, u'a');
    std::u16string line;
    // The limit is inclusive: the composed line is exactly GmsMaxComposedUnits long, and one more
    // unit below is refused.
    EXPECT_TRUE(FormatGmsCommand(line, GmsGetPage, longest));
    EXPECT_EQ(line.size(), GmsMaxComposedUnits);

    std::u16string refused = u"kept";
    EXPECT_FALSE(FormatGmsCommand(refused, GmsGetPage, longest + u"a"));
    EXPECT_FALSE(FormatGmsCommand(refused, GmsGetPage, std::u16string(1'000'000, u'a')));
    // The length 6 is given because the text contains a NUL, where a plain literal would stop. On
    // the wire that NUL would end the line after "1" and let "/o 2" pass as a second command.
    EXPECT_FALSE(FormatGmsCommand(refused, GmsDeleteMessage, std::u16string(u"1\0/o 2", 6)));
    // A refusal must leave the caller's string as it was.
    EXPECT_EQ(refused, u"kept");
    // Kinds without an argument never look at it.
    std::u16string list;
    EXPECT_TRUE(FormatGmsCommand(list, GmsRequestList, std::u16string(100'000, u'\0')));
    EXPECT_EQ(list, u"/s \r\n");
}

TEST(MessengerIncoming, LinesAreReadByTheirCommandWord) {
    struct Case {
        std::u16string_view line;
        std::optional<GmsIncoming> command;
        std::u16string_view payload;
    };
    // The payload starts after the word and its separator: 4 units into "/h\r\n<b>", 3 units into
    // "/k Server". Upper and lower case words mean the same command, and an empty optional marks a
    // line that must be refused.
    const Case cases[] = {
        {u"/h\r\n<b>page</b>", GmsIncoming::Page, u"<b>page</b>"},
        {u"/H\r\n<b>page</b>", GmsIncoming::Page, u"<b>page</b>"},
        {u"/f", GmsIncoming::PageFailed, u""},
        {u"/e\r\n", GmsIncoming::GmChatEnded, u""},
        {u"/i\r\n12 Ann", GmsIncoming::GmChatRequest, u"12 Ann"},
        {u"/m\r\n12 Ann hi", GmsIncoming::GmChatText, u"12 Ann hi"},
        {u"/p", GmsIncoming::FetchList, u""},
        {u"/b\r\n<a@b> \"A\" (x)\n", GmsIncoming::AddressList, u"<a@b> \"A\" (x)\n"},
        {u"/S\r\n1\n", GmsIncoming::MessageList, u"1\n"},
        {u"/s\r\n1\n", GmsIncoming::MessageList, u"1\n"},
        {u"/k Server going down", GmsIncoming::SystemText, u"Server going down"},
        {u"/k", GmsIncoming::SystemText, u""},
        {u"/k ", GmsIncoming::SystemText, u""},
        {u"/r\r\n42\r\n", GmsIncoming::MessageBody, u"42\r\n"},
        // A line no longer than its word and separator has an empty payload.
        {u"/r\r", GmsIncoming::MessageBody, u""},
        {u"/r\r\n", GmsIncoming::MessageBody, u""},
        {u"/x\r\nTo: <a@b>", std::nullopt, u""},
        {u"/z", std::nullopt, u""},
        {u"/", std::nullopt, u""},
        {u"", std::nullopt, u""},
        {u"hello", std::nullopt, u""},
        {u"\\s\r\n", std::nullopt, u""},
        {u"/\u0168", std::nullopt, u""}, // a unit whose low byte is 'h'
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = Wire(c.line);
        std::optional<GmsLine> line = ParseGmsLine(bytes);
        // Has to stop the test on a mismatch, since c.command is dereferenced below on the
        // strength of line being set.
        ASSERT_EQ(line.has_value(), c.command.has_value()) << NarrowedText(c.line);
        if (line) {
            EXPECT_EQ(line->command, *c.command);
            EXPECT_EQ(line->payload, c.payload);
            EXPECT_EQ(line->whole, c.line);
        }
    }
}

TEST(MessengerIncoming, HostileLengths) {
    // The prefix takes 3 units, so the whole line is exactly GmsMaxReceivedUnits long and must
    // still be accepted.
    std::u16string longest = u"/k " + std::u16string(GmsMaxReceivedUnits - 3, u'x');
    std::optional<GmsLine> kept = ParseGmsLine(Wire(longest));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->payload.size(), GmsMaxReceivedUnits - 3);
    EXPECT_FALSE(ParseGmsLine(Wire(longest + u"x")));
    EXPECT_FALSE(ParseGmsLine(Wire(std::u16string(200'000, u'/'))));

    // An odd last byte is not a unit.
    std::vector<uint8_t> odd = Wire(u"/p");
    odd.push_back('z');
    std::optional<GmsLine> line = ParseGmsLine(odd);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->whole, u"/p");
    // A single byte makes no complete unit, so there is no slash to read.
    EXPECT_FALSE(ParseGmsLine(std::vector<uint8_t>{'/'}));
}

TEST(MessengerIncoming, GmChatRequestReadsIdAndBoundedName) {
    struct Case {
        std::u16string_view payload;
        int id;
        std::u16string_view name;
    };
    // Just one space after the first word is swallowed, so "12  Ann Lee" keeps a leading space in
    // the name. A first word that is no number gives id 0 and is still skipped: "x Ann" yields 0
    // and "Ann".
    const Case cases[] = {
        {u"12 Ann", 12, u"Ann"}, {u"12  Ann Lee", 12, u" Ann Lee"},
        {u"12", 12, u""},        {u"12 ", 12, u""},
        {u"", 0, u""},           {u"x Ann", 0, u"Ann"},
        {u"-3 Ann", -3, u"Ann"},
    };
    for (const Case& c : cases) {
        GmChatRequest request = ParseGmChatRequest(c.payload);
        EXPECT_EQ(request.sessionId, c.id) << NarrowedText(c.payload);
        EXPECT_EQ(request.partnerName, c.name);
    }
    std::u16string hostile = u"7 " + std::u16string(29'000, u'n');
    // An overlong name is cut to GmChatPartnerUnits; the request itself is still read.
    EXPECT_EQ(ParseGmChatRequest(hostile).partnerName, std::u16string(GmChatPartnerUnits, u'n'));
}

TEST(MessengerIncoming, SystemTextEndsAtTheFirstLineBreak) {
    EXPECT_EQ(SystemTextOf(u"one\r\ntwo"), u"one");
    EXPECT_EQ(SystemTextOf(u"one\ntwo"), u"one");
    EXPECT_EQ(SystemTextOf(u"one"), u"one");
    EXPECT_EQ(SystemTextOf(u"\rone"), u"");
}

// Feeds bytes through the splitter in the given pieces and collects the lines it hands over.
class SplitterRun {
  public:
    // Splitting after each commit takes finished lines out before the next piece needs room. The
    // loop counts on FreeSpace having room after a split: an empty span would make count 0 and the
    // loop would not end.
    void Feed(std::span<const uint8_t> bytes) {
        while (!bytes.empty()) {
            std::span<uint8_t> space = splitter.FreeSpace();
            size_t count = std::min(space.size(), bytes.size());
            std::copy_n(bytes.begin(), count, space.begin());
            splitter.Commit(count);
            bytes = bytes.subspan(count);
            Split();
        }
    }
    void Split() {
        splitter.SplitLines([this](std::span<const uint8_t> line) {
            std::optional<GmsLine> parsed = ParseGmsLine(line);
            lines.push_back(parsed ? parsed->whole : std::u16string(u"<dropped>"));
        });
    }
    MessengerLineSplitter splitter;
    std::vector<std::u16string> lines;
};

std::vector<uint8_t> Stream(std::initializer_list<std::u16string_view> lines) {
    std::vector<uint8_t> bytes;
    for (std::u16string_view line : lines) {
        std::vector<uint8_t> one = EncodeGmsLine(line);
        bytes.insert(bytes.end(), one.begin(), one.end());
    }
    return bytes;
}

TEST(MessengerSplitter, ALineSplitAtEveryByteOffsetIsHandledOnce) {
    std::vector<uint8_t> bytes = Stream({u"/k first", u"/p", u"/k \u20AC third"});
    // Both ends are included, so one of the two pieces may be empty. The three lines take 18, 6
    // and 22 bytes, which gives 47 cuts, and the odd ones fall in the middle of a unit.
    for (size_t cut = 0; cut <= bytes.size(); ++cut) {
        SplitterRun run;
        run.Feed(std::span(bytes).first(cut));
        run.Feed(std::span(bytes).subspan(cut));
        EXPECT_EQ(run.lines, (std::vector<std::u16string>{u"/k first", u"/p", u"/k \u20AC third"}))
            << "cut at " << cut;
        EXPECT_EQ(run.splitter.Held(), 0u);
    }
}

TEST(MessengerSplitter, ByteByByteAndRunsOfNuls) {
    // Two NUL units come before the first line and three more follow the second. An empty line
    // handed over for them would be recorded as "<dropped>" and fail the comparison.
    std::vector<uint8_t> bytes = {0, 0, 0, 0};
    std::vector<uint8_t> lines = Stream({u"/k a", u"/k b"});
    bytes.insert(bytes.end(), lines.begin(), lines.end());
    bytes.insert(bytes.end(), 6, 0);
    std::vector<uint8_t> last = Stream({u"/p"});
    bytes.insert(bytes.end(), last.begin(), last.end());
    SplitterRun run;
    for (uint8_t byte : bytes) {
        run.Feed(std::span(&byte, 1));
    }
    EXPECT_EQ(run.lines, (std::vector<std::u16string>{u"/k a", u"/k b", u"/p"}));
}

TEST(MessengerSplitter, AUnitWithAZeroByteIsNotALineEnd) {
    // U+0100 is the bytes 00 01 and U+2000 is 00 20; neither ends a line, even across units.
    SplitterRun run;
    // The space ends in 00 and U+0100 begins with 00, so two zero bytes meet across a unit border.
    // A search that ignored unit alignment would cut the line there.
    run.Feed(Stream({u"/k \u0100\u2000x"}));
    EXPECT_EQ(run.lines, (std::vector<std::u16string>{u"/k \u0100\u2000x"}));
}

TEST(MessengerSplitter, AFloodWithoutLineEndIsDroppedAndTheNextLineStillArrives) {
    SplitterRun run;
    std::vector<uint8_t> flood(MessengerLineSplitter::Capacity + 4096, 'a');
    run.Feed(flood);
    EXPECT_LT(run.splitter.Held(), MessengerLineSplitter::Capacity);
    // The first line here only continues the flood, so it is lost up to its NUL. Reading resumes
    // with the line after it.
    run.Feed(Stream({u"/k tail of the flood", u"/k good"}));
    EXPECT_EQ(run.lines, (std::vector<std::u16string>{u"/k good"}));
}

TEST(MessengerSplitter, ALongLineBelowTheBufferIsHandedOverForTheParserToDrop) {
    SplitterRun run;
    // The second line is 3 + GmsMaxReceivedUnits - 2 units, one over the parser's limit. The
    // splitter passes it on and the parser refuses it, without harm to the "/p" behind it.
    run.Feed(Stream({u"/k " + std::u16string(GmsMaxReceivedUnits - 3, u'x'),
                     u"/k " + std::u16string(GmsMaxReceivedUnits - 2, u'x'), u"/p"}));
    ASSERT_EQ(run.lines.size(), 3u);
    EXPECT_EQ(run.lines[0].size(), GmsMaxReceivedUnits);
    EXPECT_EQ(run.lines[1], u"<dropped>");
    EXPECT_EQ(run.lines[2], u"/p");
}

} // namespace
