/*
 * Checks how a typed line becomes a 0xAD packet on the main connection, how keywords are matched,
 * packed and read from their file, and how the speech budget delays lines. The fixture makes a
 * fresh main connection and sets known hues, and the tests compare the bytes queued there. Each
 * line sent under the budget adds its length to a running total that drains with time. While that
 * total is at the limit, new lines wait in a queue and a notice is shown, until a drain followed
 * by a flush lets them go in order.
 */
#include "chat/incoming_speech.h"
#include "chat/outgoing_speech.h"
#include "chat/speech_keywords.h"
#include "chat/speech_services.h"
#include "core/hook_tables.h"
#include "display/system_lines.h"
#include "net/connection.h"
#include "net/connection_registry.h"
#include "settings/speech_settings.h"
#include "testkit/fake_clock.h"
#include "world/player_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The hook that fills this captures nothing, so it needs a list it can reach without the fixture.
// The list outlives each test, and SetUp must clear it.
std::vector<std::string>& Notices() {
    static std::vector<std::string> notices;
    return notices;
}

class OutgoingSpeech : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetProcessState();
        CreateMainConnection();
        Notices().clear();
        // The hues and the emote font differ from the plain ones, so the header bytes show which
        // settings a packet was built from.
        TheSpeechSettings().SpeechHue = 0x0123;
        TheSpeechSettings().EmoteHue = 0x0456;
        TheSpeechSettings().EmoteFont = 1;
        TheSystemLines().showSystemMessage = [](int, int, const char* text) { Notices().push_back(text); };
    }
    void TearDown() override { ResetProcessState(); }
    // Every byte queued on the main connection since the last call.
    static std::vector<uint8_t> Sent() {
        const uint8_t* bytes = TheMainConnection()->SendBuffer();
        // Copied before the Reset that empties the connection; taking the bytes also means the
        // next call sees only later packets.
        std::vector<uint8_t> sent(bytes, bytes + TheMainConnection()->SendCount());
        TheMainConnection()->Reset();
        return sent;
    }
    static void AddKeyword(std::string text, uint16_t id) {
        SpeechKeywords().push_back({std::move(text), id});
    }
};

using Bytes = std::vector<uint8_t>;

// Header of 0xAD: id, length, type, hue, font, "enu" and NUL.
Bytes Header(uint16_t length, uint8_t type, uint16_t hue, uint16_t font) {
    // Two-byte fields go high byte first, so hue 0x0123 becomes 01 23. The header is 12 bytes
    // long, which is the 12 in the packet sizes below.
    return {0xAD,
            static_cast<uint8_t>(length >> 8),
            static_cast<uint8_t>(length),
            type,
            static_cast<uint8_t>(hue >> 8),
            static_cast<uint8_t>(hue),
            static_cast<uint8_t>(font >> 8),
            static_cast<uint8_t>(font),
            'e',
            'n',
            'u',
            0};
}

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(OutgoingSpeech, EveryFormHasItsGoldenBytes) {
    struct Case {
        const char* name;
        std::u16string text;
        int type;
        Bytes bytes;
    };
    AddKeyword("*bank*", 5);
    AddKeyword("*guards", 3);
    AddKeyword("vendor buy", 0x123);
    // Length counts the whole packet: "hello" gives 12 + 5 * 2 + 2 = 24. A keyword match adds 0xC0
    // to the type, so 9 becomes 0xC9, and the packed ids start with their count: 1 and 0x123 give
    // 00 11 23. Id 3 goes before 5, although "*bank*" was added first and stands first in the
    // text.
    const Case cases[] = {
        {"plain, trailing blanks cut", u"hello   ", 0,
         Header(24, 0, 0x0123, 3) + Bytes{0, 'h', 0, 'e', 0, 'l', 0, 'l', 0, 'o', 0, 0}},
        {"blanks only", u"   ", 9, Header(14, 9, 0x0123, 3) + Bytes{0, 0}},
        {"non-ASCII plain", u"\u4e2d", 8, Header(16, 8, 0x0123, 3) + Bytes{0x4e, 0x2d, 0, 0}},
        {"emote in stars, never keywords", u"bank", 2,
         Header(26, 2, 0x0456, 1) + Bytes{0, '*', 0, 'b', 0, 'a', 0, 'n', 0, 'k', 0, '*', 0, 0}},
        // Values 2, 3, 5 pack as 00 20 03 00 50; the text keeps its case, in UTF-8.
        {"two keywords", u"At the BANK, help guards", 0,
         Header(12 + 5 + 25, 0xC0, 0x0123, 3) + Bytes{0x00, 0x20, 0x03, 0x00, 0x50} +
             Bytes{'A', 't', ' ', 't', 'h', 'e', ' ', 'B', 'A', 'N', 'K', ',', ' ',
                   'h', 'e', 'l', 'p', ' ', 'g', 'u', 'a', 'r', 'd', 's', 0}},
        {"one keyword, UTF-8", u"Vendor Buy", 9,
         Header(12 + 3 + 11, 0xC9, 0x0123, 3) + Bytes{0x00, 0x11, 0x23} +
             Bytes{'V', 'e', 'n', 'd', 'o', 'r', ' ', 'B', 'u', 'y', 0}},
    };
    for (const Case& c : cases) {
        SendUnicodeSpeechPacket(c.text, c.type);
        EXPECT_EQ(Sent(), c.bytes) << c.name;
    }
}

// With a star at both ends the word may stand anywhere but not inside a longer word, so "banking"
// fails. A leading star alone wants the keyword at the end of the text, a trailing one at its
// start, and without stars the whole text must be equal.
TEST_F(OutgoingSpeech, KeywordsMatchAsTheirStarsSay) {
    struct Case {
        const char* keyword;
        const char* text;
        bool matches;
    };
    // The accented case is split into two literals because a hex escape takes in all hex digits
    // that follow it, and the "ba" of "bank" would be read as part of the escape.
    const Case cases[] = {
        {"*bank*", "where is the bank?", true},
        {"*bank*", "bank", true},
        {"*bank*", "banking", false},
        {"*bank*", "the bank.", true},
        {"*bank*",
         "\xc3\xa9"
         "bank",
         false},
        {"vendor buy", "vendor buy", true},
        {"vendor buy", "vendor buy now", false},
        {"*guards", "help guards", true},
        {"*guards", "guards!", false},
        {"*longer than the text", "text", false},
        {"hel*", "hello", true},
        {"hel*", "he", false},
        {"ab*cd", "ab*cx", true},
        {"ab*cd", "abcd", false},
        {"*a*b*", "a b", false},
        {"**", "anything", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MatchesKeyword(c.text, c.keyword), c.matches) << c.keyword << " / " << c.text;
    }
    const uint16_t values[] = {2, 3, 5};
    // As hex digits the values are 002 003 005. Nine digits fill four and a half bytes, and the
    // last half byte is zero.
    EXPECT_EQ(PackTwelveBitValues(values), (Bytes{0x00, 0x20, 0x03, 0x00, 0x50}));
    const uint16_t even[] = {1, 0xFFF};
    // An even count ends on a whole byte: 001 FFF is exactly 00 1F FF, with no padding.
    EXPECT_EQ(PackTwelveBitValues(even), (Bytes{0x00, 0x1F, 0xFF}));
    // A surrogate without its partner is encoded by itself as three bytes, not dropped or
    // replaced.
    EXPECT_EQ(EncodeUtf8(u"a\u00e9\u4e2d\xd83d"), "a\xc3\xa9\xe4\xb8\xad\xed\xa0\xbd");
}

TEST_F(OutgoingSpeech, KeywordFileSkipsWhatCannotBeMatchedOrSent) {
    // A record is a two-byte id and a two-byte text length, both high byte first, then the text
    // without a NUL.
    const auto record = [](uint16_t id, const std::string& text) {
        Bytes bytes = {static_cast<uint8_t>(id >> 8), static_cast<uint8_t>(id),
                       static_cast<uint8_t>(text.size() >> 8), static_cast<uint8_t>(text.size())};
        bytes.insert(bytes.end(), text.begin(), text.end());
        return bytes;
    };
    // Records 3 and 4 come after the skipped ones, so the reader must step over a refused record
    // by its length and go on. The tail promises 9 bytes and has 2.
    const Bytes file = record(1, "*bank*") + record(2, std::string(256, 'x')) + record(0x1000, "*high*") +
                       record(3, std::string(255, 'y')) + record(4, "*bank*") + Bytes{0, 5, 0, 9, 'c', 'u'};
    const std::vector<SpeechKeyword> keywords = ParseSpeechKeywords(file);
    ASSERT_EQ(keywords.size(), 3u) << "too long, id beyond 12 bits and the cut tail are skipped";
    EXPECT_EQ(keywords[0].id, 1);
    EXPECT_EQ(keywords[1].text.size(), 255u);
    EXPECT_EQ(keywords[2].id, 4) << "a repeated text is a second entry";
    SpeechKeywords() = keywords;
    EXPECT_EQ(MatchingKeywordIds("the bank"), (std::vector<uint16_t>{1, 4}));
}

TEST_F(OutgoingSpeech, TheBudgetHoldsLinesBackAndDrainsAcrossTheWrap) {
    const uint32_t start = 0xFFFFF800u;
    // The drain is measured from this tick, which is 2048 ms before the 32-bit counter wraps.
    ThePlayerSession().SpeechBudgetTick = start;
    const std::u16string hundred(100, u'a');
    // A line longer than the limit of 30 still goes out at once: what holds a line back is the
    // budget already used, not its own length.
    SendUnicodeSpeech(hundred.c_str(), 101, 0);
    EXPECT_EQ(Sent().size(), 12u + 2 * 100 + 2);
    EXPECT_EQ(ThePlayerSession().SpeechBudget, 100);

    SendSpeechChecked("second", 6, 0);
    EXPECT_TRUE(Sent().empty());
    ASSERT_EQ(Notices().size(), 1u);
    // (100 - 30) / 30 cut to a whole number is 2; the next notice also counts the 6 characters
    // already queued.
    EXPECT_EQ(Notices()[0], "[Spam detected, speech queued for 2 seconds]");
    SendSpeechChecked("third", 5, 0);
    EXPECT_EQ(Notices()[1], "[Spam detected, speech queued for 2 seconds]") << "(100 + 6 - 30) / 30";
    ASSERT_EQ(SpeechQueue().size(), 2u);

    // 2.3 s drain 69 characters: 31 left, still at the limit.
    DrainSpeechBudget(start + 2300);
    EXPECT_EQ(ThePlayerSession().SpeechBudget, 31);
    FlushQueuedSpeech();
    EXPECT_TRUE(Sent().empty());
    // The tick counter wrapped 2048 ms after the start; the drain goes on across it.
    DrainSpeechBudget(start + 2400);
    // start + 2400 wraps to 352, yet lies only 100 ms after the last drain; at 30 characters a
    // second that takes off 3.
    EXPECT_EQ(ThePlayerSession().SpeechBudget, 28);
    FlushQueuedSpeech();
    EXPECT_EQ(Sent().size(), 12u + 2 * 6 + 2) << "the first held line goes, in order";
    EXPECT_EQ(SpeechQueue().size(), 1u);
    // 28 is under the limit, so the first line goes and raises the total to 34; that is over it
    // again and keeps the second line queued.
    EXPECT_EQ(ThePlayerSession().SpeechBudget, 34);

    DrainSpeechBudget(start + 60000);
    EXPECT_EQ(ThePlayerSession().SpeechBudget, 0) << "never below zero";
    FlushQueuedSpeech();
    EXPECT_TRUE(SpeechQueue().empty());
}

TEST_F(OutgoingSpeech, ASpamLimitBelowOneCountsAsThirty) {
    for (const int32_t limit : {0, -5}) {
        ThePlayerSession().SpamLimit = limit;
        ThePlayerSession().SpeechBudget = 40;
        ThePlayerSession().SpeechBudgetTick = 0;
        EXPECT_EQ(EffectiveSpamLimit(), 30);
        SendSpeechChecked("held", 4, 0);
        // (40 - 30) / 30 cuts to 0 seconds, yet the line is still queued.
        EXPECT_EQ(Notices().back(), "[Spam detected, speech queued for 0 seconds]");
        // One second drains 30 characters, leaving 10, so the flush can send the held line.
        DrainSpeechBudget(1000);
        EXPECT_EQ(ThePlayerSession().SpeechBudget, 10);
        FlushQueuedSpeech();
        EXPECT_TRUE(SpeechQueue().empty());
        // Empties the connection; the next round starts with nothing queued on it.
        Sent();
    }
}

TEST_F(OutgoingSpeech, SpeechAsUnicodeSkipsTheBudget) {
    ThePlayerSession().SpeechBudget = 1000;
    // A total of 1000 would hold a checked line back; this path neither waits for it nor adds its
    // 3 characters.
    SendSpeechAsUnicode("=tp", 3, 0);
    EXPECT_EQ(Sent(), (Header(20, 0, 0x0123, 3) + Bytes{0, '=', 0, 't', 0, 'p', 0, 0}));
    EXPECT_EQ(ThePlayerSession().SpeechBudget, 1000);
}

} // namespace
