/*
 * Types characters into the speech entry one at a time and checks what comes out: the text and
 * mode left on the line, the packets queued on the main connection, and the notices, shard
 * commands and redraws caught by recording hooks. The fixture rebuilds the process state before
 * each test and installs a display, a font of known width, a player, a begun session and a
 * connection. Recordings live in function-local statics that outlast a test, so they are cleared
 * where a test relies on their content. Sent drains the connection, which means a second call sees
 * just the packets queued after the first.
 */
#include "chat/chat_services.h"
#include "chat/incoming_speech.h"
#include "chat/outgoing_speech.h"
#include "chat/shard_session_commands.h"
#include "chat/speech_entry.h"
#include "chat/speech_services.h"
#include "chat/speech_windows.h"
#include "core/hook_tables.h"
#include "core/wide_text.h"
#include "display/system_lines.h"
#include "net/account_session.h"
#include "net/connection.h"
#include "net/connection_registry.h"
#include "net/network_state.h"
#include "platform/display.h"
#include "platform/events.h"
#include "platform/headless/headless_display.h"
#include "resources/ascii_font.h"
#include "settings/options.h"
#include "settings/preferences.h"
#include "settings/speech_settings.h"
#include "testkit/fonts_writer.h"
#include "ui/gump.h"
#include "ui/gump_manager.h"
#include "ui/input_control.h"
#include "ui/window_list_state.h"
#include "world/game_session.h"
#include "world/party_roster.h"
#include "world/player_mobile.h"
#include "world/player_services.h"
#include "world/player_session.h"
#include "world/world_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace vk = platform::vk;

// Decimal values of these serials turn up in the expected strings: 0x100 is 256, so leaving the
// party reads "remove 256", and 0x200 is 512, so members 3 and 10 read as 515 and 522.
constexpr uint32_t PlayerSerial = 0x100;
constexpr uint32_t MemberSerial = 0x200;

// What the stand-in floors above were asked: shard commands and notices.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Holds the latest draw alone, as "text @hue"; a new draw overwrites it. After a string is typed
// it therefore shows the state left by the last key.
std::string& LastShown() {
    static std::string shown;
    return shown;
}

// Points the window, shard and system-line hooks at recorders, so a test reads strings instead of
// needing real windows or a shard. A test may replace a hook again afterwards, as the frame
// counter test does with showLine.
void InstallStandIns() {
    TheSpeechWindows().showLine = [](std::u16string_view text, uint16_t hue, uint16_t, bool) {
        LastShown() = NarrowedText(std::u16string(text)) + " @" + std::to_string(hue);
    };
    ShardSessionCommands& hooks = TheShardSessionCommands();
    // Assigning an empty value first drops hooks set earlier, so nothing but the three set below
    // can act.
    hooks = {};
    hooks.connectToShard = [](const char* name) { Calls().push_back(std::string("con ") + name); };
    hooks.closeShardSession = [] { Calls().push_back("dis"); };
    hooks.switchShard = [](int32_t id) { Calls().push_back("sw " + std::to_string(id)); };
    TheSystemLines().showSystemMessage = [](int, int, const char* text) {
        Calls().push_back(std::string("notice ") + text);
    };
}

// The roster as the server would describe it: the player leads, members 3 and 10 are others, the rest
// of the slots are empty.
void JoinParty() {
    // Members are numbered from 1 in what a player types but stored from index 0, hence the
    // subtraction. Names are kept by serial, so member 3 is found as "M3" through serial 515.
    const auto place = [](int member, uint32_t serial) {
        TheParty().members[static_cast<size_t>(member - 1)].serial = serial;
        PartyRoster::SetName(serial, "M" + std::to_string(member));
    };
    place(1, PlayerSerial);
    place(3, MemberSerial + 3);
    place(10, MemberSerial + 10);
}

// Most significant byte first: 00 00 02 03 gives 515. The cast comes before the shift because a
// plain int could overflow when a high first byte is moved up by 24.
uint32_t ReadSerial(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
           static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
}

// Big-endian UTF-16 up to its NUL, each unit cut to 8 bits.
std::string ReadWideText(const uint8_t* bytes, const uint8_t* end) {
    std::string text;
    // Needs two bytes left for a unit, so a text without its NUL, or with an odd last byte, stops
    // at the end of the packet.
    for (; bytes + 1 < end && (bytes[0] | bytes[1]) != 0; bytes += 2) {
        text.push_back(static_cast<char>(bytes[1]));
    }
    return text;
}

// A party request (extended command 6) as "add 0", "tell 515 <text>" and the like.
std::string DescribePartyRequest(const uint8_t* packet, size_t length) {
    // The request number sits at offset 5, after the id, two length bytes and the two-byte
    // command, so its payload starts at 6. The caller has checked that at least six bytes exist
    // before byte 5 is read here.
    const uint8_t* end = packet + length;
    const uint8_t* payload = packet + 6;
    switch (packet[5]) {
    case 1:
        return "add " + std::to_string(ReadSerial(payload));
    case 2:
        return "remove " + std::to_string(ReadSerial(payload));
    case 3:
        // The text follows the four serial bytes and keeps its leading space: "/t3 hello" ends up
        // as "tell 515 < hello>".
        return "tell " + std::to_string(ReadSerial(payload)) + " <" + ReadWideText(payload + 4, end) + ">";
    case 4:
        return "party <" + ReadWideText(payload, end) + ">";
    case 6:
        return "loot " + std::to_string(payload[0]);
    case 8:
        return "accept " + std::to_string(ReadSerial(payload));
    case 9:
        return "decline " + std::to_string(ReadSerial(payload));
    default:
        return "command " + std::to_string(packet[5]);
    }
}

class SpeechEntryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetProcessState();
        auto display = std::make_unique<platform::HeadlessDisplay>();
        // The raw pointer is taken before std::move gives the unique_ptr away. Tests need it later
        // to set key states.
        display_ = display.get();
        platform::InstallDisplay(std::move(display));
        // Glyphs 6 pixels wide in slot 3 give the line a known width, on which the length test
        // relies: 100 of them make 600 pixels.
        const std::vector<uint8_t> bytes =
            testkit::EncodeAsciiFontGlyphs(testkit::BlockAsciiFont(6, 10, 0x7FFF));
        size_t position = 0;
        AsciiFont::ReplaceSlot(3, AsciiFont::ReadGlyphs(bytes, position));
        CreatePlayerMobile(PlayerSerial);
        // An ordinary body, with which a typed "." stays text. The staff test swaps in StaffBody
        // to turn it into a command prefix.
        ThePlayer()->graphic = 400;
        // Without a begun session typed characters are dropped; the last test ends the session to
        // show that.
        TheGameSession().Begin();
        // Same serial as the mobile made above and as slot 1 of the party, which is what makes
        // "/t1 me" a note to self.
        ThePlayerSession().PlayerSerial = PlayerSerial;
        ThePlayerSession().SpamLimit = 1000;
        // Two different hues, so a redraw shows whether the emote colour or the speech colour was
        // chosen.
        TheSpeechSettings().SpeechHue = 52;
        TheSpeechSettings().EmoteHue = 33;
        CreateMainConnection();
        CreateSpeechEntry();
        InstallStandIns();
        // The list is a static that survives from the previous test, so it has to be emptied here
        // for the exact comparisons to hold.
        Calls().clear();
    }
    void TearDown() override { ResetProcessState(); }
    // Feeds the character path alone, with no key-down events. A return or newline submits the
    // line and a backspace edits it, so a whole session of typing fits in one string.
    static void Type(std::u16string_view keys) {
        for (const char16_t key : keys) {
            SpeechEntryOnChar(key);
        }
    }
    // The packets queued since the last call, as "id:text" for speech and prompt replies.
    static std::vector<std::string> Sent() {
        std::vector<std::string> sent;
        const uint8_t* bytes = TheMainConnection()->SendBuffer();
        const size_t end = TheMainConnection()->SendCount();
        // Walks the queue by the big-endian length at bytes 1 and 2 of a packet; three bytes must
        // remain for that header to be read.
        for (size_t at = 0; at + 3 <= end;) {
            const size_t length = static_cast<size_t>(bytes[at + 1] << 8 | bytes[at + 2]);
            // A length of 0 would keep the loop on the same packet for good, and one past the end
            // would read beyond the queued bytes, so the walk stops at either.
            if (length < 3 || at + length > end) {
                break;
            }
            const uint8_t id = bytes[at];
            std::string text;
            if (id == 0xAD) {
                // The type, then the UTF-16 text after the language code.
                text = std::to_string(bytes[at + 3]) + ":";
                // Text begins at offset 12, high byte first, and ends at a NUL or the end of the
                // packet. With the type in front, ": waves" reads "2:*waves*".
                for (size_t i = at + 12; i + 1 < at + length && (bytes[i] | bytes[i + 1]) != 0; i += 2) {
                    text.push_back(static_cast<char>(bytes[i + 1]));
                }
            } else if (id == 0xBF && length >= 6 && bytes[at + 3] == 0 && bytes[at + 4] == 6) {
                text = DescribePartyRequest(bytes + at, length);
            } else if (id == 0x9A) {
                // Byte 14 tells an answer from a cancel: 1 for a reply that was typed, 0 for a
                // prompt given up. The 8-bit text follows it.
                text = std::to_string(bytes[at + 14]) + ":";
                for (size_t i = at + 15; i < at + length && bytes[i] != 0; ++i) {
                    text.push_back(static_cast<char>(bytes[i]));
                }
            }
            // Two digits, a space and the NUL take four of the eight bytes. A packet with no
            // description keeps just its id and the space, such as "12 ".
            char hex[8];
            std::snprintf(hex, sizeof hex, "%02X ", id);
            sent.push_back(hex + text);
            at += length;
        }
        // Empties the queue, so the next call starts with later packets and a case cannot see
        // those of the one before.
        TheMainConnection()->Reset();
        return sent;
    }

    // Borrowed, not owned. It serves to hold Ctrl down while a key is delivered, since the
    // key-down code is given no modifier argument for it.
    platform::HeadlessDisplay* display_ = nullptr;
};

// Two passwords count, the account's and the filter's. A refused line must leave no packet, no
// text on the line and nothing for Ctrl+Q to bring back, and it must show the notice.
TEST_F(SpeechEntryTest, ALineHoldingAPasswordIsNeverSaidAnsweredOrKeptForRecall) {
    std::snprintf(TheAccountSession().AccountPassword, sizeof TheAccountSession().AccountPassword, "%s",
                  "Tr0ub4dor");
    std::snprintf(ThePreferenceState().filterPassword, sizeof ThePreferenceState().filterPassword, "%s",
                  "ab");
    struct Case {
        std::u16string keys;
        bool prompt;
        std::vector<std::string> sent;
    };
    // The password is caught alone, inside a sentence, after a mode prefix, in party mode and as a
    // prompt reply. Matching respects case, so "tr0ub4dor" is said, and a fragment such as
    // "Tr0ub4" passes. The short password "ab" is caught between spaces but not inside "abc".
    const Case cases[] = {
        {u"Tr0ub4dor\r", false, {}},
        {u"my word is Tr0ub4dor!\r", false, {}},
        {u"! Tr0ub4dor\r", false, {}},
        {u"/Tr0ub4dor\r", false, {}},
        {u"Tr0ub4dor\r", true, {}},
        {u" ab \r", false, {}},
        {u"tr0ub4dor\r", false, {"AD 0:tr0ub4dor"}},
        {u"Tr0ub4\r", false, {"AD 0:Tr0ub4"}},
        {u"abc\r", false, {"AD 0:abc"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(NarrowedText(c.keys));
        // A new entry per case keeps the text, mode and recall of the previous case out of this
        // one.
        CreateSpeechEntry();
        TheNetworkState().PromptState.pending = c.prompt;
        Calls().clear();
        Type(c.keys);
        EXPECT_EQ(Sent(), c.sent);
        EXPECT_TRUE(TheSpeechEntry().Text().empty());
        // A case that expects no packet is a refused one, so the notice must be present exactly
        // then and absent for lines that were said.
        const bool refused = c.sent.empty();
        EXPECT_EQ(std::find(Calls().begin(), Calls().end(),
                            "notice Not said: the line holds one of your passwords.") != Calls().end(),
                  refused);
        if (refused) {
            // Ctrl is set on the display because the key code passed in says nothing about it; it
            // is released again so later keys arrive plain.
            display_->SetKeyDown(vk::Control, true);
            TheSpeechEntry().OnKeyDown('Q', 0);
            display_->SetKeyDown(vk::Control, false);
            EXPECT_TRUE(TheSpeechEntry().Text().empty()) << "Ctrl+Q brings no password back";
        }
    }
    TheNetworkState().PromptState.pending = false;
}

// Characters go straight to the speech line while another control has the keyboard focus, so
// whether that control keeps its typing secret decides the outcome. The closing return would say
// whatever had slipped onto the line.
TEST_F(SpeechEntryTest, NothingTypedWhileAPasswordEntryHasTheKeysBecomesALine) {
    struct Case {
        const char* name;
        bool password;
        std::u16string line;
        std::vector<std::string> sent;
    };
    const Case cases[] = {
        {"a password entry has the keys", true, u"", {}},
        // The key path gives an ordinary entry its own keys; what reaches the line is said.
        {"an ordinary entry has the keys", false, u"", {"AD 0:s3cret"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CreateSpeechEntry();
        InputControl entry(0, 0, 100, 20, EntryMode::Text, 16, 3, 0, true, false, false);
        entry.SetPassword(c.password);
        SetKeyboardFocus(&entry);
        EXPECT_EQ(entry.KeepsTypingSecret(), c.password);
        Type(u"s3cret\r");
        EXPECT_EQ(TheSpeechEntry().Text(), c.line);
        EXPECT_EQ(Sent(), c.sent);
        // The focus points at a local control that ends with this pass, so it is taken off before
        // the control is destroyed.
        ClearKeyboardFocus();
    }
    // Without an entry holding the keys the line takes them again.
    Type(u"hello\r");
    EXPECT_EQ(Sent(), std::vector<std::string>{"AD 0:hello"});
}

TEST_F(SpeechEntryTest, KeysGiveTheLineTheModeAndWhatIsSent) {
    struct Case {
        std::u16string keys;
        std::string text;
        int mode;
        std::vector<std::string> sent;
    };
    // A prefix such as ":" or "!" works with a space after it, so ": " switches mode and ":a"
    // stays text; "/" switches at once, though not in the middle of a line. Deleting the sole
    // character of a yell drops back to normal mode, while a party line stays in its mode until a
    // further backspace. An empty line sends nothing but still resets the mode.
    const Case cases[] = {
        {u"hello", "hello", ModeNormal, {}},
        {u"hello\r", "", ModeNormal, {"AD 0:hello"}},
        {u": waves\r", "", ModeNormal, {"AD 2:*waves*"}},
        {u": ", "", ModeEmote, {}},
        {u":a", ":a", ModeNormal, {}},
        {u"! help\r", "", ModeNormal, {"AD 9:help"}},
        {u"; psst\n", "", ModeNormal, {"AD 8:psst"}},
        {u"! ' hi\r", "", ModeNormal, {"AD 0:hi"}},
        {u"ab ", "ab ", ModeNormal, {}},
        {u"x ", "x ", ModeNormal, {}},
        {u"/", "", ModeParty, {}},
        {u"/\b", "", ModeNormal, {}},
        {u"/a\b", "", ModeParty, {}},
        {u"! a\b", "", ModeNormal, {}},
        {u"ab\b", "a", ModeNormal, {}},
        {u"\r", "", ModeNormal, {}},
        {u"! \r", "", ModeNormal, {}},
        {u"a/b", "a/b", ModeNormal, {}},
        {u".", ".", ModeNormal, {}},
        {u"=x\r", "", ModeNormal, {"AD 0:=x"}},
    };
    for (const Case& c : cases) {
        // Starting afresh matters because some cases leave a mode or unsent text behind, such as
        // ": " or "hello".
        CreateSpeechEntry();
        Type(c.keys);
        EXPECT_EQ(NarrowedText(TheSpeechEntry().Text()), c.text) << NarrowedText(c.keys);
        EXPECT_EQ(TheSpeechEntry().Mode(), c.mode) << NarrowedText(c.keys);
        EXPECT_EQ(Sent(), c.sent) << NarrowedText(c.keys);
    }
}

// Two limits apply, pixels and characters, and the narrower one wins. At 6 pixels a glyph the
// width stops the line at 100 characters, before the count of 128 is reached.
TEST_F(SpeechEntryTest, TheLineHoldsAtMost128CharactersOr116InPartyMode) {
    Type(std::u16string(200, u'a'));
    EXPECT_EQ(TheSpeechEntry().Text().size(), 100u) << "6-pixel glyphs reach 600 pixels first";
    AsciiFont::ReplaceSlot(3, nullptr);
    // At 2 pixels a glyph 128 characters take 256 pixels, far below the 600 where the first font
    // stopped, so now the character count is the limit that bites.
    const std::vector<uint8_t> bytes = testkit::EncodeAsciiFontGlyphs(testkit::BlockAsciiFont(2, 10, 0x7FFF));
    size_t position = 0;
    AsciiFont::ReplaceSlot(3, AsciiFont::ReadGlyphs(bytes, position));
    CreateSpeechEntry();
    Type(std::u16string(200, u'a'));
    EXPECT_EQ(TheSpeechEntry().Text().size(), SpeechEntry::MaxLength);
    CreateSpeechEntry();
    // The slash is used up by the mode switch and is not part of the text, so the party limit is
    // counted on the letters alone.
    Type(u"/" + std::u16string(200, u'a'));
    EXPECT_EQ(TheSpeechEntry().Text().size(), SpeechEntry::MaxPartyLength);
    CreateSpeechEntry();
    Type(u"\u4e2d");
    EXPECT_TRUE(TheSpeechEntry().Text().empty()) << "8-bit mode has no glyph for it";
}

// The expected string is the mode's prefix, the text, an underscore as the caret, and the hue.
// Yell and whisper keep the speech hue 52, emote takes 33.
TEST_F(SpeechEntryTest, RedrawShowsThePrefixTheHueAndTheCaret) {
    struct Case {
        std::u16string keys;
        std::string shown;
    };
    // A tell hides the typed "t3" and shows the member's name; two spaces follow because the text
    // keeps its own. An empty slot such as 2 gives empty brackets. Number 11 is past the last
    // member, so the whole text stays an ordinary party line, as does "thanks", which has no
    // number.
    const Case cases[] = {
        {u"hi", "hi_ @52"},
        {u": hi", "Emote: hi_ @33"},
        {u"! hi", "Yell: hi_ @52"},
        {u"; hi", "Whisper: hi_ @52"},
        {u"/hi", "Party: hi_ @1153"},
        {u"/t3 hello", "Tell [M3]:  hello_ @1153"},
        {u"/t10 hello", "Tell [M10]:  hello_ @1153"},
        {u"/t2 x", "Tell []:  x_ @1153"},
        {u"/t 3 hello", "Tell [M3]:  hello_ @1153"},
        {u"/t03 x", "Tell [M3]:  x_ @1153"},
        {u"/t11 x", "Party: t11 x_ @1153"},
        {u"/thanks", "Party: thanks_ @1153"},
    };
    // The roster must be filled before typing, since the prefix takes the names M3 and M10 from
    // it.
    JoinParty();
    for (const Case& c : cases) {
        CreateSpeechEntry();
        Type(c.keys);
        EXPECT_EQ(LastShown(), c.shown) << NarrowedText(c.keys);
    }
}

// After each frame while the frame counter is on, the line is drawn again, in the speech hue and font
// the game screen passes and in the 8-bit form that carries the frame rate.
TEST_F(SpeechEntryTest, TheFrameCounterDrawsTheLineAgainInItsEightBitForm) {
    // Static, so that a lambda without captures can write to it from inside the hook.
    static std::string refreshed;
    refreshed.clear();
    TheSpeechWindows().showLine = [](std::u16string_view text, uint16_t hue, uint16_t font, bool unicode) {
        refreshed = NarrowedText(std::u16string(text)) + " @" + std::to_string(hue) + " font " +
                    std::to_string(font) + (unicode ? " unicode" : " 8-bit");
    };
    Type(u"; psst");
    // Typing has drawn the line already; clearing here makes sure the text checked below comes
    // from the refresh.
    refreshed.clear();
    RefreshSpeechLineText(90, 3);
    EXPECT_EQ(refreshed, "Whisper: psst_ @90 font 3 8-bit");
    CreateSpeechEntry();
    Type(u"/hi");
    // The hue passed in wins over the mode's own: the party line comes out in 52, not in the 1153
    // it has while being typed.
    RefreshSpeechLineText(52, 1);
    EXPECT_EQ(refreshed, "Party: hi_ @52 font 1 8-bit");
}

TEST_F(SpeechEntryTest, PartyLinesAreCommandsTellsOrGoToTheWholeParty) {
    // 768 in decimal, the serial that the accept and decline requests must name.
    constexpr uint32_t Leader = 0x300;
    struct Case {
        bool inParty;
        bool invited;
        std::u16string line;
        // The notices, then the requests sent.
        std::vector<std::string> done;
    };
    // "t" with a number is a tell, to member 3 also when a space comes between, but "t 10" goes to
    // the whole party. Telling oneself, or talking without a party, gives a note to self, and an
    // empty slot gives nothing. Command words ignore case, as "REM" shows. Removing a member sends
    // serial 0, quitting sends the player's own 256, and accepting sends a second request about
    // loot.
    const Case cases[] = {
        {true, false, u"thanks", {"BF party <thanks>"}},
        {false, false, u"thanks", {"notice Note to self: thanks"}},
        {true, false, u"t3 hello", {"BF tell 515 < hello>"}},
        {true, false, u"t 3 hello", {"BF tell 515 < hello>"}},
        {true, false, u"t10 hello", {"BF tell 522 < hello>"}},
        {true, false, u"t 10 hello", {"BF party <t 10 hello>"}},
        {true, false, u"t03 x", {"BF tell 515 < x>"}},
        {true, false, u"t1 me", {"notice Note to self:  me"}},
        {true, false, u"t2 empty", {}},
        {false, false, u"t3 hi", {"notice Note to self:  hi"}},
        {true, false, u"rem", {"BF remove 0"}},
        {false, false, u"REM", {"notice You are not in a party."}},
        {true, false, u"add", {"BF add 0"}},
        {true, false, u"quit", {"BF remove 256"}},
        {false, true, u"accept", {"BF accept 768", "BF loot 1"}},
        {false, false, u"accept", {"notice No one has invited you to be in a party."}},
        {true, false, u"accept", {"notice You have already joined the party."}},
        {false, true, u"decline", {"BF decline 768"}},
        {true, false, u"decline", {"notice Too late to decline, you are already in the party. Try /quit."}},
        {true, false, u"list", {}},
        {true, false, u"where", {"BF party <where>"}},
    };
    for (const Case& c : cases) {
        // Clears the members an earlier case put in, so a case with inParty false really has an
        // empty roster.
        PartyRoster::Reset();
        if (c.inParty) {
            JoinParty();
        }
        // The leader is set even when no invitation is pending, so the flag below, not the serial,
        // has to decide whether accept is allowed.
        TheParty().invitingLeader = Leader;
        TheParty().invitationPending = c.invited;
        Calls().clear();
        TheMainConnection()->Reset();
        CreateSpeechEntry();
        Type(u"/" + c.line + u"\r");
        // Notices are collected first and packets appended, so this list cannot tell which of the
        // two kinds came first.
        std::vector<std::string> done = Calls();
        for (const std::string& request : Sent()) {
            done.push_back(request);
        }
        EXPECT_EQ(done, c.done) << NarrowedText(c.line);
        // Holds for both invited cases, since accept and decline each use the invitation up; the
        // others start without one.
        EXPECT_FALSE(TheParty().invitationPending) << NarrowedText(c.line);
        EXPECT_EQ(TheSpeechEntry().Mode(), ModeNormal);
    }
}

// The refused request is dropped, not kept for later: once the cursor is gone, a second "/add"
// yields exactly one packet.
TEST_F(SpeechEntryTest, NoNewMemberIsAskedForWhileATargetCursorIsUp) {
    JoinParty();
    ThePlayerSession().TargetingActive = true;
    Type(u"/add\r");
    EXPECT_TRUE(Sent().empty());
    ThePlayerSession().TargetingActive = false;
    Type(u"/add\r");
    EXPECT_EQ(Sent(), std::vector<std::string>{"BF add 0"});
}

// Prefix "." or "=" opens staff mode on an empty line. Known words run locally, in either case,
// while an unknown one is spoken with "=" in front, so ".where" goes out as "=where".
TEST_F(SpeechEntryTest, StaffCommandsNeedTheStaffBody) {
    ThePlayer()->graphic = SpeechEntry::StaffBody;
    Type(u".");
    EXPECT_EQ(TheSpeechEntry().Mode(), ModeStaffCommand);
    EXPECT_TRUE(TheSpeechEntry().Text().empty());
    Type(u"con Other Shard\r");
    EXPECT_EQ(Calls(), std::vector<std::string>{"con Other Shard"});
    // "SW" without a number asks for shard -1. Calls is not cleared in between, so the expected
    // list still begins with the earlier connect.
    Type(u"=SW\r=dis\r");
    EXPECT_EQ(Calls(), (std::vector<std::string>{"con Other Shard", "sw -1", "dis"}));
    Type(u".where\r");
    EXPECT_EQ(Sent(), std::vector<std::string>{"AD 0:=where"});
    Type(u".next  the page\r");
    const std::vector<std::string> next = Sent();
    ASSERT_EQ(next.size(), 1u);
    // Just the packet id is compared, as Sent gives no text for this kind.
    EXPECT_EQ(next[0].substr(0, 3), "12 ");
}

// While a prompt is pending the line answers it instead of being yelled, and the "! " prefix is
// not part of the answer. The line is still remembered with its mode, which is why recall brings
// back ModeYell.
TEST_F(SpeechEntryTest, APendingPromptTakesTheLineInAnyMode) {
    TheNetworkState().PromptState = {true, false, 0x1234, 7};
    Type(u"! my answer\r");
    EXPECT_EQ(Sent(), std::vector<std::string>{"9A 1:my answer"});
    EXPECT_FALSE(IsPromptPending());
    EXPECT_EQ(TheSpeechEntry().Mode(), ModeNormal);

    display_->SetKeyDown(vk::Control, true);
    EXPECT_TRUE(SpeechEntryOnKeyDown('Q', 0));
    display_->SetKeyDown(vk::Control, false);
    // The key press is followed by its own character; if that were not dropped, the recalled line
    // would read "my answerq".
    Type(u"q");
    EXPECT_EQ(NarrowedText(TheSpeechEntry().Text()), "my answer") << "the Q of Ctrl+Q is swallowed";
    EXPECT_EQ(TheSpeechEntry().Mode(), ModeYell);

    // A second prompt is set because the first was used up by the answer. Cancelling sends type 0
    // with no text, even though the recalled line still stands in the entry.
    TheNetworkState().PromptState = {true, false, 0x1234, 7};
    CancelPendingPrompt();
    EXPECT_EQ(Sent(), std::vector<std::string>{"9A 0:"});
}

TEST_F(SpeechEntryTest, KeysAreFreeToWalkOnlyOnAnEmptyLine) {
    EXPECT_TRUE(IsSpeechEntryIdle());
    {
        Gump box;
        TheWindowList().ModalGump = &box;
        EXPECT_FALSE(IsSpeechEntryIdle()) << "a modal box holds the keys";
        // The modal pointer refers to a local box, so it is cleared before the scope ends.
        TheWindowList().ModalGump = nullptr;
    }
    // On an empty line function keys are left to others, while a letter such as V is already
    // claimed. Once text stands on the line, F1 and Page Up are claimed too.
    EXPECT_FALSE(SpeechEntryOnKeyDown(vk::F1, 0));
    // Bit 29 is the one that Windows key messages set while Alt is held.
    EXPECT_FALSE(SpeechEntryOnKeyDown(vk::Tab, 1u << 29)) << "Alt+Tab is the system's";
    EXPECT_TRUE(SpeechEntryOnKeyDown('V', 0));
    Type(u"a");
    EXPECT_FALSE(IsSpeechEntryIdle());
    EXPECT_TRUE(SpeechEntryOnKeyDown(vk::F1, 0)) << "a line in progress takes every key";
    EXPECT_TRUE(SpeechEntryOnKeyDown(vk::Prior, 0));
    // With the session ended even an empty line does not count as idle, so a caller must not read
    // a false result as text being typed.
    TheGameSession().End();
    CreateSpeechEntry();
    EXPECT_FALSE(IsSpeechEntryIdle()) << "no walking before the world is entered";
    Type(u"a");
    EXPECT_TRUE(TheSpeechEntry().Text().empty()) << "nothing before the world is entered";
}

} // namespace
