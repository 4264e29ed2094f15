/*
 * Tests the character profile window from the server's reply through editing to the update sent on
 * closing. Small builders assemble reply packets byte by byte, Deliver() feeds them to the opener
 * and returns the front window, and keys or mouse events then act on that window directly. Whether
 * the profile's serial equals the player's decides if its second text can be edited. Sent bytes
 * are compared after the window has been closed and flushed.
 */
#include "net/builders/profile_builders.h"
#include "net/packet_fields.h"
#include "tests/windows/book_window_fixture.h"
#include "ui/gump_manager.h"
#include "ui/key_codes.h"
#include "ui/thumb.h"
#include "windows/social/profile_gump.h"
#include "world/player_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr uint32_t PlayerSerial = 0x00001001u;
constexpr uint32_t OtherSerial = 0x00002003u;

// A server reply: the serial, then whatever fields follow, length filled in.
std::vector<uint8_t> Reply(uint32_t serial, const std::vector<uint8_t>& fields) {
    // Seven bytes come before the fields: the packet number, two for the length and four for the
    // serial.
    std::vector<uint8_t> packet(7 + fields.size());
    packet[0] = 0xB8;
    // Writes the serial high byte first into bytes 3 to 6, so 0x00002003 becomes 00 00 20 03.
    for (int shift = 24, at = 3; shift >= 0; shift -= 8, ++at) {
        packet[at] = static_cast<uint8_t>(serial >> shift);
    }
    std::copy(fields.begin(), fields.end(), packet.begin() + 7);
    // The length counts the header too, high byte first. The longest packet built here has 9011
    // bytes of fields and 7 of header, 9018 in all, or 0x233A. Two bytes hold at most 65535, and a
    // longer packet would be given a wrapped length.
    packet[1] = static_cast<uint8_t>(packet.size() >> 8);
    packet[2] = static_cast<uint8_t>(packet.size());
    return packet;
}

void AppendNarrow(std::vector<uint8_t>& bytes, std::string_view text) {
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back(0);
}

// Writes 16-bit units high byte first and closes with a zero unit. Passing false leaves that out,
// which lets a test end the packet in the middle of a text.
void AppendWide(std::vector<uint8_t>& bytes, std::u16string_view text, bool terminated = true) {
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
        bytes.push_back(static_cast<uint8_t>(unit));
    }
    if (terminated) {
        bytes.push_back(0);
        bytes.push_back(0);
    }
}

std::vector<uint8_t> ProfilePacket(uint32_t serial, std::string_view title, std::u16string_view text1,
                                   std::u16string_view text2) {
    // The order is fixed: a title in single bytes, then two wide texts. The window offers the
    // second of these for editing.
    std::vector<uint8_t> fields;
    AppendNarrow(fields, title);
    AppendWide(fields, text1);
    AppendWide(fields, text2);
    return Reply(serial, fields);
}

class ProfileWindow : public windowstest::BookWindowFixture {
  protected:
    void SetUp() override {
        BookWindowFixture::SetUp();
        ThePlayerSession().PlayerSerial = PlayerSerial;
    }
    // Takes the front gump as the result, so it relies on the opener placing a new window, or
    // raising an existing one, at the front. A front gump of another kind would come back as null.
    static ProfileGump* Deliver(const std::vector<uint8_t>& packet) {
        PacketReader reader(packet, 0);
        EXPECT_EQ(OpenProfileGump(reader), PacketStatus::Handled);
        return gump_cast<ProfileGump>(GumpList().front);
    }
    static void Type(ProfileGump* window, std::u16string_view keys) {
        for (const char16_t key : keys) {
            window->OnKey(key);
        }
    }
    // The point must lie on the window's text for the click to take the keyboard focus. On another
    // character's profile the same click must have no effect.
    static void StartEditing(ProfileGump* window) {
        window->OnLButtonDown(150, 150);
        window->OnLButtonUp(150, 150);
    }
};

TEST_F(ProfileWindow, TheRequestAndTheUpdateHaveTheirExactBytes) {
    RequestProfile(0x01020304u);
    EXPECT_EQ(Sent(), (std::vector<uint8_t>{0xB8, 0x00, 0x08, 0x00, 0x01, 0x02, 0x03, 0x04}));
    ClearSent();
    PacketWriter update;
    BuildProfileUpdatePacket(update, 0x01020304u, u"Hi\u00E9");
    SendPacket(update);
    // Both packets begin with 0xB8 and a length, and the fourth byte tells them apart: 0 for the
    // request, 1 for the update. The 0x0003 before the text counts characters, not bytes, and no
    // terminator follows: 12 bytes before the text and 6 of text give the length 0x12.
    EXPECT_EQ(Sent(), (std::vector<uint8_t>{0xB8, 0x00, 0x12, 0x01, 0x01, 0x02, 0x03, 0x04, 0x00, 0x01, 0x00,
                                            0x03, 0x00, 'H', 0x00, 'i', 0x00, 0xE9}));
}

TEST_F(ProfileWindow, ARepliesFieldsAreCutAtTheirBuffersAndEndAtThePacketsEnd) {
    struct Case {
        const char* edge;
        std::vector<uint8_t> packet;
        std::u16string title, text1, text2;
    };
    std::vector<uint8_t> unterminated;
    AppendNarrow(unterminated, "Title");
    AppendWide(unterminated, u"one", false);
    std::vector<uint8_t> odd;
    AppendNarrow(odd, "T");
    AppendWide(odd, u"ab");
    AppendWide(odd, u"c", false);
    // One byte is not enough for a 16-bit unit, so it must be dropped: the second text ends as
    // "c".
    odd.push_back(0x41);
    std::vector<uint8_t> long_;
    // Title and first text are cut to 1023 characters each, but the reader still has to pass over
    // all 3000 of them. Otherwise the leftover would be taken for the next field and "end" would
    // not arrive intact.
    AppendNarrow(long_, std::string(3000, 'x'));
    AppendWide(long_, std::u16string(3000, u'y'));
    AppendWide(long_, u"end");
    const std::vector<Case> cases{
        {"every field", ProfilePacket(1, "Lord", u"About", u"Mine"), u"Lord", u"About", u"Mine"},
        {"a text without its terminator", Reply(1, unterminated), u"Title", u"one", u""},
        {"a last byte of half a unit", Reply(1, odd), u"T", u"ab", u"c"},
        {"texts longer than the buffers", Reply(1, long_), std::u16string(1023, u'x'),
         std::u16string(1023, u'y'), u"end"},
        {"only the serial", Reply(1, {}), u"", u"", u""},
    };
    for (const Case& c : cases) {
        PacketReader reader(c.packet, 0);
        ProfileReply reply;
        ASSERT_TRUE(ReadProfileReply(reader, reply)) << c.edge;
        EXPECT_EQ(reply.serial, 1u) << c.edge;
        EXPECT_EQ(reply.title, c.title) << c.edge;
        EXPECT_EQ(reply.text1, c.text1) << c.edge;
        EXPECT_EQ(reply.text2, c.text2) << c.edge;
    }
    // Five bytes cannot hold the four-byte serial that starts at byte 3, so the packet is refused
    // and no window opens. A packet ending right after the serial is accepted, with three empty
    // texts.
    const std::vector<uint8_t> shortPacket{0xB8, 0x00, 0x05, 0x00, 0x01};
    PacketReader reader(shortPacket, 0);
    EXPECT_EQ(OpenProfileGump(reader), PacketStatus::Malformed);
    EXPECT_EQ(GumpList().front, nullptr);
}

TEST_F(ProfileWindow, AProfileAlreadyOpenKeepsItsTexts) {
    ProfileGump* first = Deliver(ProfilePacket(OtherSerial, "Villager", u"Old", u""));
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->IsEditable());
    first->MoveTo(2000, 2000, false);
    // A second reply for the same serial returns the existing window and ignores the new text, so
    // "Old" stays.
    ProfileGump* again = Deliver(ProfilePacket(OtherSerial, "Villager", u"New", u""));
    EXPECT_EQ(again, first);
    EXPECT_EQ(first->Text1(), u"Old");
    EXPECT_LT(first->Left(), 2000) << "it is brought back on screen";
    EXPECT_NE(Deliver(ProfilePacket(PlayerSerial, "Me", u"", u"")), first) << "another serial opens its own";
}

TEST_F(ProfileWindow, AnotherCharactersProfileNeverEditsAndSendsNothing) {
    ProfileGump* window = Deliver(ProfilePacket(OtherSerial, "Villager", u"About her", u"Her words"));
    StartEditing(window);
    EXPECT_FALSE(window->IsEditing());
    // The keys go straight to the window without depending on focus, so the window itself has to
    // refuse them.
    Type(window, u"xyz");
    EXPECT_EQ(window->Text2(), u"Her words");
    window->Close();
    FlushClosedGumps();
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ProfileWindow, KeysEditTheOwnTextAtTheCaret) {
    ProfileGump* window = Deliver(ProfilePacket(PlayerSerial, "Me", u"", u"abc"));
    StartEditing(window);
    ASSERT_TRUE(window->IsEditing());
    EXPECT_EQ(KeyboardFocusGump(), window);
    struct Step {
        int key;
        std::u16string text;
        int32_t caret;
    };
    // The steps build on one another, so their order matters. The first one shows that editing
    // begins with the caret behind the text: 'd' lands at the end of "abc". Enter at caret 1
    // stores a carriage return, giving "b\rcd", and Backspace takes it out again. Left at the
    // start and Delete or Right at the end change nothing. With a single line, Up goes to its
    // start and Down to its end. Tab and 0xE070 insert nothing.
    const std::vector<Step> steps{
        {'d', u"abcd", 4},      {KeyHome, u"abcd", 0},   {KeyLeft, u"abcd", 0},     {KeyDelete, u"bcd", 0},
        {KeyRight, u"bcd", 1},  {KeyEnter, u"b\rcd", 2}, {KeyBackspace, u"bcd", 1}, {KeyEnd, u"bcd", 3},
        {KeyDelete, u"bcd", 3}, {KeyRight, u"bcd", 3},   {KeyUp, u"bcd", 0},        {KeyDown, u"bcd", 3},
        {KeyTab, u"bcd", 3},    {0xE070, u"bcd", 3},
    };
    for (const Step& step : steps) {
        window->OnKey(step.key);
        EXPECT_EQ(window->Text2(), step.text) << "key " << step.key;
        EXPECT_EQ(window->Caret(), step.caret) << "key " << step.key;
    }
    window->OnKey(KeyEscape);
    EXPECT_FALSE(window->IsEditing()) << "Escape takes the focus and ends editing";
}

TEST_F(ProfileWindow, TypingStopsAtFiveHundredElevenCharacters) {
    ProfileGump* window = Deliver(ProfilePacket(PlayerSerial, "Me", u"", std::u16string(510, u'a')));
    StartEditing(window);
    // The first key fills the last free place, 510 + 1 = 511. After that both a letter and a line
    // break are turned away, and the text still ends in 'b'.
    window->OnKey('b');
    EXPECT_EQ(window->Text2().size(), 511u);
    window->OnKey('c');
    window->OnKey(KeyEnter);
    EXPECT_EQ(window->Text2().size(), 511u);
    EXPECT_EQ(window->Text2().back(), u'b');
}

TEST_F(ProfileWindow, ClosingSendsTheUpdateOnlyWhenTheOwnTextChanged) {
    struct Case {
        const char* edge;
        std::u16string typed;
        bool sends;
    };
    // The middle case types a letter and removes it again. It must send nothing, so the decision
    // rests on comparing the text with the one received, not on whether a key was pressed.
    const std::vector<Case> cases{
        {"unchanged", u"", false}, {"changed and changed back", u"x\b", false}, {"changed", u"!", true}};
    for (const Case& c : cases) {
        ClearSent();
        ProfileGump* window = Deliver(ProfilePacket(PlayerSerial, "Me", u"", u"Hi"));
        StartEditing(window);
        for (const char16_t key : c.typed) {
            // The table writes a backspace as a character, which is turned into the key code the
            // window expects.
            window->OnKey(key == u'\b' ? KeyBackspace : key);
        }
        window->OnRButtonUp(5, 5);
        // The window is closed and flushed before the bytes are read, so an update sent at either
        // point is caught. "Hi!" has three characters, which gives the same 18 byte layout as the
        // update checked earlier, here with the player's serial.
        FlushClosedGumps();
        const std::vector<uint8_t> expected{0xB8, 0x00, 0x12, 0x01, 0x00, 0x00, 0x10, 0x01, 0x00,
                                            0x01, 0x00, 0x03, 0x00, 'H',  0x00, 'i',  0x00, '!'};
        EXPECT_EQ(Sent(), c.sends ? expected : std::vector<uint8_t>{}) << c.edge;
    }
}

TEST_F(ProfileWindow, ScrollingReachesTheEndAndARangeOfZeroIsSafe) {
    std::u16string longText;
    for (int line = 0; line < 60; ++line) {
        // The carriage return is the line break that Enter also stores, so this makes sixty lines,
        // enough to exceed the window's height and give a scroll range above zero.
        longText += u"line\r";
    }
    ProfileGump* window = Deliver(ProfilePacket(OtherSerial, "Villager", longText, u""));
    ASSERT_GT(window->ScrollRange(), 0);
    // The first two numbers are a position and its range: 100 of 100 is the end of the text and 0
    // of 100 the start. With 5 of 0 there is no range to divide by, and the offset has to stay 0.
    window->OnScroll(100, 100, window->ScrollThumb());
    EXPECT_EQ(window->ScrollOffset(), window->ScrollRange());
    window->OnScroll(0, 100, window->ScrollThumb());
    EXPECT_EQ(window->ScrollOffset(), 0);
    window->OnScroll(5, 0, window->ScrollThumb());
    EXPECT_EQ(window->ScrollOffset(), 0);
    window->Resize(window->Width(), 400, 0);
    EXPECT_EQ(window->Height(), 400);
    EXPECT_LE(window->ScrollOffset(), window->ScrollRange());
}

} // namespace
