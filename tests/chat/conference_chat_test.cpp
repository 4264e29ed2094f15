/*
 * Feeds hand-built chat packets to the client's handlers and checks what the chat window shows and
 * what bytes the client sends back. The helpers build 0xB2 messages and 0xB3 requests; Receive
 * passes a packet to a handler, and the tests then read the window through TheChatGump(). The
 * other direction goes from typed lines, menus and prompts to Sent(), which hands over what went
 * out since it was last read and is compared with a ChatRequest. The window, the gump list, the
 * option values and the connections are shared state, so most tests open the window with
 * OpenChat() before they touch it.
 */
#include "chat/chat_gump.h"
#include "chat/chat_packet_handlers.h"
#include "chat/chat_prompt_gump.h"
#include "chat/chat_requests.h"
#include "chat/chat_texts.h"
#include "chat/translation_client.h"
#include "net/connection.h"
#include "net/connection_registry.h"
#include "net/packet_fields.h"
#include "platform/display.h"
#include "platform/headless/headless_display.h"
#include "resources/data_file.h"
#include "resources/data_file_paths.h"
#include "resources/hd_cache.h"
#include "resources/resources_hooks_install.h"
#include "resources/string_table.h"
#include "settings/option_values.h"
#include "testkit/chat_install_fixture.h"
#include "testkit/data_file_set.h"
#include "testkit/demo_art_and_text.h"
#include "testkit/temp_install.h"
#include "testkit/translation_connection.h"
#include "ui/button.h"
#include "ui/gump_list.h"
#include "ui/mouse_capture.h"
#include "ui/popup_menu_panel.h"
#include "ui/resize_gump.h"
#include "ui/text_list_panel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Writes each unit high byte first, so u'A' becomes 0x00 0x41. No terminator is added; callers
// that need one follow with PutNul.
void PutUnits(Bytes& bytes, std::u16string_view text) {
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
        bytes.push_back(static_cast<uint8_t>(unit));
    }
}

void PutNul(Bytes& bytes) {
    bytes.push_back(0);
    bytes.push_back(0);
}

// Must run last, since it writes the size reached so far, counting the first byte and the two
// length bytes themselves. Bytes 1 and 2 have to exist already, which is why each packet starts
// with two zeros after its number.
void PutLength(Bytes& bytes) {
    bytes[1] = static_cast<uint8_t>(bytes.size() >> 8);
    bytes[2] = static_cast<uint8_t>(bytes.size());
}

// 0xB2: message, language, both strings with their NULs.
Bytes ChatMessage(uint16_t message, std::u16string_view first, std::u16string_view second,
                  const char* language = "enu") {
    Bytes bytes = {0xB2, 0, 0, static_cast<uint8_t>(message >> 8), static_cast<uint8_t>(message)};
    // Takes exactly three letters whatever follows them, so the language string must have at least
    // three; the zero pushed after them completes a four-byte field.
    for (const char letter : std::string_view(language, 3)) {
        bytes.push_back(static_cast<uint8_t>(letter));
    }
    bytes.push_back(0);
    PutUnits(bytes, first);
    PutNul(bytes);
    PutUnits(bytes, second);
    PutNul(bytes);
    PutLength(bytes);
    return bytes;
}

// 0xB3 as the client sends it: "enu", the code, the argument, a 16-bit 0.
Bytes ChatRequest(char16_t code, std::u16string_view argument) {
    Bytes bytes = {0xB3, 0, 0, 'e', 'n', 'u', 0};
    // The code is one 16-bit unit and the argument follows it directly, with no separator between
    // them.
    PutUnits(bytes, std::u16string(1, code));
    PutUnits(bytes, argument);
    PutNul(bytes);
    PutLength(bytes);
    return bytes;
}

// The helpers are static so that lambdas without a capture, such as openPrompt further down, can
// call them from inside a test.
class ConferenceChat : public ChatInstallFixture {
  protected:
    static PacketStatus Receive(const Bytes& bytes,
                                PacketStatus (*handler)(PacketReader&) = HandleChatPacket) {
        PacketReader reader(bytes);
        return handler(reader);
    }
    // Message 1005 is what opens the window, and its first string is the player's own chat name.
    // That name matters later: lines spoken under it take the self colours.
    static ChatGump& OpenChat(std::u16string_view name = u"Me") {
        Receive(ChatMessage(1005, name, u""));
        EXPECT_NE(TheChatGump(), nullptr);
        return *TheChatGump();
    }
    // Needs an open window that already has a line, because back() on an empty list is undefined.
    static const TextListLine& LastChatLine() { return TheChatGump()->ChatText()->Lines().back(); }
};

// The second string of message 1000 is the flag: "1" ends the join text in a space, "0" ends it in
// '$'. General arrives twice and stays one entry, with the later "0" replacing the "1". The count
// of three includes the built-in entry 0.
TEST_F(ConferenceChat, ConferenceListKeepsOneEntryPerNameAndItsJoinTextFollowsTheFlag) {
    ChatGump& chat = OpenChat();
    Receive(ChatMessage(1000, u"General", u"1"));
    Receive(ChatMessage(1000, u"General", u"0"));
    Receive(ChatMessage(1000, u"Quiet", u"1"));
    ASSERT_EQ(chat.Conferences().size(), 3u);
    EXPECT_EQ(chat.Conferences()[0].name, u"New Conference");
    EXPECT_EQ(chat.Conferences()[1].joinText, u"/join \"General\"$");
    EXPECT_EQ(chat.Conferences()[2].joinText, u"/join \"Quiet\" ");
    Receive(ChatMessage(1001, u"General", u""));
    Receive(ChatMessage(1001, u"New Conference", u"")); // entry 0 stays
    ASSERT_EQ(chat.Conferences().size(), 2u);
    EXPECT_EQ(chat.Conferences()[1].name, u"Quiet");
}

// With 60000 names added twice, a scan of the whole list for each call would cost billions of
// comparisons, so the lookup has to stay quick as well as correct.
TEST_F(ConferenceChat, AServerNamingThousandsOfConferencesKeepsEachOnceInItsPlace) {
    ChatGump& chat = OpenChat();
    constexpr int Names = 60000;
    const auto name = [](int i) {
        const std::string text = "Room " + std::to_string(i);
        return std::u16string(text.begin(), text.end());
    };
    // The first pass adds each name with the flag off; the second finds it again and turns the
    // flag on without adding an entry. The last room therefore sits at index 60000, behind entry
    // 0, and its join text ends in a space.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < Names; ++i) {
            chat.AddChannel(name(i), pass == 1);
        }
    }
    ASSERT_EQ(chat.Conferences().size(), static_cast<size_t>(Names) + 1);
    EXPECT_EQ(chat.Conferences()[Names].joinText, u"/join \"" + name(Names - 1) + u"\" ");
    // A few go; those left keep their order, and each can still be found and changed.
    for (int i = 0; i < Names; i += Names / 10) {
        // The step is 6000, so rooms 0, 6000 and so on up to 54000 go: ten in all, leaving 59990
        // rooms and entry 0.
        chat.RemoveChannel(name(i));
    }
    ASSERT_EQ(chat.Conferences().size(), static_cast<size_t>(Names - 10) + 1);
    for (int i = 0; i < Names; ++i) {
        // The removed rooms are skipped here, since adding them again would bring them back and
        // spoil the count below.
        if (i % (Names / 10) != 0) {
            chat.AddChannel(name(i), false);
        }
    }
    ASSERT_EQ(chat.Conferences().size(), static_cast<size_t>(Names - 10) + 1);
    // Starts past entry 0 and moves on for surviving rooms alone. The closing '$' proves that the
    // flag change reached the right entry after the removals had shifted the positions.
    size_t at = 1;
    for (int i = 0; i < Names; ++i) {
        if (i % (Names / 10) != 0) {
            ASSERT_EQ(chat.Conferences()[at].name, name(i)) << i;
            ASSERT_EQ(chat.Conferences()[at].joinText.back(), u'$') << i;
            ++at;
        }
    }
}

// Every message number into the window: what it adds, in which colours.
TEST_F(ConferenceChat, MessagesChangeTheWindowByNumber) {
    ChatGump& chat = OpenChat(u"Me");
    const OptionValues& o = TheOptionValues();
    // The first character of the name is a digit for the kind of user: 1 for ops, 2 for muted, 0
    // for the rest. It picks the colour and is not shown.
    Receive(ChatMessage(1006, u"1Alice", u"ignored"));
    Receive(ChatMessage(1006, u"2Mute", u""));
    Receive(ChatMessage(1006, u"0Bob", u""));
    Receive(ChatMessage(1006, u"", u"")); // no kind digit, no name: nothing
    ASSERT_EQ(chat.UserList()->LineCount(), 3);
    EXPECT_EQ(chat.UserList()->Lines()[0].colour, o.chatColorOpsName);
    EXPECT_EQ(chat.UserList()->Lines()[1].colour, o.chatColorMutedName);
    EXPECT_EQ(chat.UserList()->Lines()[2].colour, o.chatColorName);
    // Message 1007 carries the bare name, without the digit that 1006 puts before it.
    Receive(ChatMessage(1007, u"Bob", u""));
    EXPECT_EQ(chat.UserList()->LineCount(), 2);

    // firstMarked and lastMarked are the inclusive positions of the speaker's name in the line, so
    // "Alice: hi" gives 0 and 4. Lines without a marked name have -1 for both, and their
    // markColour is then not compared.
    struct Case {
        uint16_t message;
        std::u16string first, second;
        std::u16string line;
        int32_t colour, markColour, firstMarked, lastMarked;
    };
    // The order counts, because all cases act on the same window. Message 3 removes Alice from the
    // two users left above, and 1009 sets the conference label; both effects are checked after the
    // loop.
    const Case cases[] = {
        {37, u"1Alice", u"hi", u"Alice: hi", o.chatColorOpsText, o.chatColorOpsName, 0, 4},
        {37, u"2Mute", u"psst", u"Mute: psst", o.chatColorMutedText, o.chatColorMutedName, 0, 3},
        {38, u"0Bob", u"yo", u"Bob (whisper): yo", o.chatColorText, o.chatColorName, 0, 2},
        // The player's own name takes the self colours whatever the digit.
        {39, u"1Me", u"mine", u"Me tells you: mine", o.chatColorSelfText, o.chatColorSelfName, 0, 1},
        {5, u"Alice", u"", u"Alice is ignoring you.", o.chatColorSystemMessage, o.chatColorSystemMessage, -1,
         -1},
        {10, u"Ann", u"Room", u"Ann created the conference Room.", o.chatColorSystemMessage,
         o.chatColorSystemMessage, -1, -1},
        {41, u"x", u"y", u"[61] x y", o.chatColorSystemMessage, o.chatColorSystemMessage, -1, -1},
        {3, u"Alice", u"", u"Alice has left the conference.", o.chatColorSystemMessage,
         o.chatColorSystemMessage, -1, -1},
        {42, u"x", u"y", u"Error", o.chatColorText, o.chatColorName, -1, -1},
        {0, u"x", u"y", u"Error", o.chatColorText, o.chatColorName, -1, -1},
        {1009, u"Lobby", u"", u"You joined the conference Lobby.", o.chatColorSystemMessage,
         o.chatColorSystemMessage, -1, -1},
    };
    for (const Case& c : cases) {
        Receive(ChatMessage(c.message, c.first, c.second));
        const TextListLine& line = LastChatLine();
        EXPECT_EQ(line.text, c.line) << c.message;
        EXPECT_EQ(line.colour, c.colour) << c.message;
        if (c.firstMarked >= 0) {
            EXPECT_EQ(line.markColour, c.markColour) << c.message;
        }
        EXPECT_EQ(line.firstMarked, c.firstMarked) << c.message;
        EXPECT_EQ(line.lastMarked, c.lastMarked) << c.message;
    }
    // Message 3 also took Alice off the list; 1009 named the conference.
    EXPECT_EQ(chat.UserList()->LineCount(), 1);
    EXPECT_EQ(chat.ConferenceLabel()->Lines().back().text, u"Lobby");
    // Message 1008 empties the user list and puts the label back to its text for no conference.
    Receive(ChatMessage(1008, u"", u""));
    EXPECT_EQ(chat.UserList()->LineCount(), 0);
    EXPECT_EQ(chat.ConferenceLabel()->Lines().back().text, u"Conferences");
    // A private line while minimised marks the window; a double click restores it and clears the mark.
    chat.Minimize();
    Receive(ChatMessage(39, u"0Bob", u"psst"));
    EXPECT_TRUE(chat.HasNewLineMark());
    // Two press and release pairs at the same point make the double click.
    for (int click = 0; click < 2; ++click) {
        chat.OnLButtonDown(2, 2);
        chat.OnLButtonUp(2, 2);
    }
    EXPECT_FALSE(chat.IsMinimised());
    EXPECT_FALSE(chat.HasNewLineMark());

    // Built by hand because this 0xB3 packet has a 16-bit 1 between the language and the text. The
    // line appears in the ops colour and keeps the language as its tag.
    Bytes text = {0xB3, 0, 0, 'e', 'n', 'u', 0, 0, 1};
    PutUnits(text, u"from the ops");
    PutNul(text);
    PutLength(text);
    Receive(text, HandleChatTextPacket);
    EXPECT_EQ(LastChatLine().text, u"from the ops");
    EXPECT_EQ(LastChatLine().colour, o.chatColorOpsText);
    EXPECT_EQ(LastChatLine().tag, u"enu");

    // Message 1004 closes the window. The flush comes before the check because closed gumps can
    // stay in the list until then.
    Receive(ChatMessage(1004, u"", u""));
    FlushClosedGumps();
    EXPECT_EQ(TheChatGump(), nullptr);
    EXPECT_EQ(Sent(), ChatRequest(u'X', u"")) << "closing leaves the chat";
}

TEST_F(ConferenceChat, MessagesForAClosedWindowAndCutPacketsAreHarmless) {
    // Each number must be handled without opening a window or sending a reply, including 999,
    // which the tests give no meaning elsewhere.
    for (const uint16_t message : {1000, 1001, 1004, 1006, 1007, 1008, 1009, 37, 3, 5, 999}) {
        EXPECT_EQ(Receive(ChatMessage(message, u"1Someone", u"text")), PacketStatus::Handled);
    }
    EXPECT_EQ(TheChatGump(), nullptr);
    EXPECT_TRUE(Sent().empty());
    OpenChat();
    // Strings without their NUL end at the packet's end; a long one is cut to 1023 units.
    Bytes cut = {0xB2, 0, 0, 0, 37, 'e', 'n', 'u', 0};
    // ChatMessage adds both NULs, so this packet is put together by hand: the first string is
    // closed, the second runs to the end of the packet. The 1023 units count the message text
    // alone, not the "Zed: " put before it.
    PutUnits(cut, u"1Zed");
    PutNul(cut);
    PutUnits(cut, std::u16string(2000, u'w'));
    PutLength(cut);
    EXPECT_EQ(Receive(cut), PacketStatus::Handled);
    EXPECT_EQ(LastChatLine().text, u"Zed: " + std::u16string(1023, u'w'));
    // The packet stops right after the message number, before the language field, and so cannot be
    // read.
    const Bytes tooShort = {0xB2, 0, 5, 0, 37};
    EXPECT_EQ(Receive(tooShort), PacketStatus::Malformed);
}

TEST_F(ConferenceChat, TypedLinesTravelWithTheirCommandCode) {
    struct Case {
        std::u16string typed;
        char16_t code;
        std::u16string argument;
    };
    // A command is matched by its prefix without regard to case, then it and the space after it
    // are dropped. "/joinery" therefore becomes a join for "ery". Text that matches no command
    // goes out whole under 'a', and so does an empty line.
    const Case cases[] = {
        {u"hello there", u'a', u"hello there"},
        {u"/JOIN \"General\"", u'b', u"\"General\""}, // case-blind
        {u"/joinery", u'b', u"ery"},                  // a prefix, not a whole word
        {u"/msg Bob hi", u'e', u"Bob hi"},
        {u"/togglepm", u'h', u""},
        {u"/leave", u'q', u""},
        {u"/me waves", u'z', u"waves"},
        {u"/action waves", u'z', u"waves"},
        {u"/do waves", u'z', u"waves"},
        {u"/emote waves", u'A', u"waves"},
        {u"/unknown x", u'a', u"/unknown x"},
        {u"", u'a', u""},
    };
    for (const Case& c : cases) {
        SendTypedChatLine(c.typed);
        EXPECT_EQ(Sent(), ChatRequest(c.code, c.argument)) << std::string(c.typed.begin(), c.typed.end());
    }
    // The golden bytes of one request in full.
    SendTypedChatLine(u"/msg Al");
    // Written out byte by byte so that it does not depend on ChatRequest. The length 0x0F is 15:
    // seven bytes of header, two for the code, four for "Al" and two for the NUL.
    EXPECT_EQ(Sent(), (Bytes{0xB3, 0x00, 0x0F, 'e', 'n', 'u', 0, 0, 'e', 0, 'A', 0, 'l', 0, 0}));
    // The password travels in braces behind the name; with an empty password the braces are left
    // out too.
    SendCreateConference(u"Den", u"pw");
    EXPECT_EQ(Sent(), ChatRequest(u'c', u"Den{pw}"));
    SendCreateConference(u"Den", u"");
    EXPECT_EQ(Sent(), ChatRequest(u'c', u"Den"));
    // Without a main connection nothing goes anywhere.
    DestroyAllConnections();
    SendTypedChatLine(u"lost");
    // The new connection must start with nothing to send: a line typed while there was none is
    // dropped, not kept for later.
    CreateMainConnection();
    EXPECT_TRUE(Sent().empty());
}

// The packet has a fixed size: the number, one zero byte, 30 units in 60 bytes and a two-byte NUL
// make 64. Short names are padded with zeros and the 40-unit name is cut, so the size is the same
// for both.
TEST_F(ConferenceChat, OpenChatRequestHoldsThirtyUnitsAndANul) {
    PacketWriter packet;
    BuildOpenChatPacket(packet, u"Ann");
    const auto bytes = packet.Finish();
    Bytes expected = {0xB5, 0, 0, 'A', 0, 'n', 0, 'n'};
    expected.resize(64, 0);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), expected);
    // Uses the same writer again after Finish(), so building has to begin a fresh packet and not
    // add to the old one.
    BuildOpenChatPacket(packet, std::u16string(40, u'x'));
    EXPECT_EQ(packet.Finish().size(), 64u);
}

TEST_F(ConferenceChat, PlaceholdersFillAndATrailingPercentStaysText) {
    int32_t start = 0;
    int32_t end = 0;
    // start and end give the inclusive range of the first argument in the result, here 0 to 2 for
    // "Ann".
    EXPECT_EQ(FillChatPlaceholders(u"%1 says %2", u"Ann", u"hi", &start, &end), u"Ann says hi");
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 2);
    // %x takes the second argument just as %2 does. The range follows %1 even when it comes last:
    // in "to all: Bo" the name stands at 8 and 9.
    EXPECT_EQ(FillChatPlaceholders(u"to %x: %1", u"Bo", u"all", &start, &end), u"to all: Bo");
    EXPECT_EQ(start, 8);
    EXPECT_EQ(end, 9);
    // With no %1 in the text there is no range, so start comes back as -1 and not as the 9 left
    // from the call before.
    EXPECT_EQ(FillChatPlaceholders(u"100%", u"a", u"b", &start, &end), u"100%");
    EXPECT_EQ(start, -1);
    EXPECT_EQ(FillChatPlaceholders(u"%", u"a", u"b"), u"%");
    EXPECT_EQ(FormatChatText(5000, u"a", u"b"), u"");
}

TEST_F(ConferenceChat, ConferenceMenuJoinsAtOnceOrLeavesTheLineOpen) {
    ChatGump& chat = OpenChat();
    Receive(ChatMessage(1000, u"General", u"0"));
    Receive(ChatMessage(1000, u"Quiet", u"1"));
    // Empties the record of sent bytes, so that the next check sees the join request alone.
    Sent();
    chat.OnCommand(0);
    ASSERT_NE(chat.ConferenceMenu(), nullptr);
    // A pick arrives as the entry's text together with the menu it came from, which is how the
    // window tells its lists apart. General's join text ends in '$', so it is sent at once without
    // the '$'.
    chat.OnNotify(WideString(u"General"), chat.ConferenceMenu());
    EXPECT_EQ(chat.ConferenceMenu(), nullptr);
    EXPECT_EQ(Sent(), ChatRequest(u'b', u"\"General\""));
    chat.OnCommand(0);
    // Quiet's join text ends in a space, so it goes into the input line and waits for the
    // password.
    chat.OnNotify(WideString(u"Quiet"), chat.ConferenceMenu());
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(chat.InputLine()->GetLastLineText(), u"/join \"Quiet\" ");
    // Menu command 0 twice closes the menu again.
    chat.OnCommand(1);
    ASSERT_NE(chat.CommandMenu(), nullptr);
    chat.OnCommand(1);
    EXPECT_EQ(chat.CommandMenu(), nullptr);
}

TEST_F(ConferenceChat, UsersAndCommandsFillTheInputLine) {
    ChatGump& chat = OpenChat();
    Receive(ChatMessage(1006, u"0Bob", u""));
    // On an empty input line a picked user starts a "/msg" command. Once the line holds text the
    // same pick just adds the name, as the second notice shows.
    chat.OnNotify(WideString(u"Bob"), chat.UserList());
    EXPECT_EQ(chat.InputLine()->GetLastLineText(), u"/msg Bob ");
    chat.OnNotify(WideString(u"Bob"), chat.UserList());
    EXPECT_EQ(chat.InputLine()->GetLastLineText(), u"/msg Bob Bob") << "with text typed only the name";

    // A command that needs no argument goes at once.
    chat.InputLine()->SetLastLineText(u"");
    chat.OnCommand(1);
    chat.OnNotify(WideString(u"Leave chat"), chat.CommandMenu());
    EXPECT_EQ(Sent(), ChatRequest(u'q', u""));
    // Ignore (the second command with an argument) asks, then sends the name at once.
    chat.OnCommand(1);
    chat.OnNotify(WideString(u"Ignore someone"), chat.CommandMenu());
    ChatPromptGump* prompt = nullptr;
    // Searches the whole list and passes over closed prompts, which may still be linked there.
    for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
        if (auto* found = dynamic_cast<ChatPromptGump*>(gump); found != nullptr && !gump->IsClosed()) {
            prompt = found;
        }
    }
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->Id(), 2 * 5 + 1);
    prompt->Entry()->SetLastLineText(u"Eve");
    prompt->Accept();
    EXPECT_EQ(Sent(), ChatRequest(u'i', u"Eve"));
}

TEST_F(ConferenceChat, TheServersNamePromptOpensOnceHoweverOftenItAsks) {
    const auto openPrompts = [] {
        size_t open = 0;
        for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
            // The ?: applies to the whole && condition, so a gump adds 1 when it is a prompt and
            // still open. The check for closed ones matters below, where a prompt is cancelled
            // without a flush.
            open += dynamic_cast<ChatPromptGump*>(gump) != nullptr && !gump->IsClosed() ? 1 : 0;
        }
        return open;
    };
    for (int ask = 0; ask < 1000; ++ask) {
        Receive(ChatMessage(1003, u"", u""));
    }
    EXPECT_EQ(openPrompts(), 1u);
    // Relies on the newest gump being at the front of the list, and the prompt is the last one
    // opened.
    dynamic_cast<ChatPromptGump*>(GumpList().front)->Cancel();
    Receive(ChatMessage(1003, u"", u""));
    EXPECT_EQ(openPrompts(), 1u) << "a cancelled prompt makes way for the next";
}

TEST_F(ConferenceChat, NameAndNewConferencePrompts) {
    // The server asks for a chat name: accepted, it is sent as 0xB5; cancelled, nothing goes.
    auto openPrompt = [] {
        Receive(ChatMessage(1003, u"", u""));
        return dynamic_cast<ChatPromptGump*>(GumpList().front);
    };
    ChatPromptGump* prompt = openPrompt();
    ASSERT_NE(prompt, nullptr);
    // Text is typed before cancelling, to show that a cancelled prompt drops even a name that was
    // filled in.
    prompt->Entry()->SetLastLineText(u"Kay");
    prompt->Cancel();
    EXPECT_TRUE(Sent().empty());
    prompt = openPrompt();
    prompt->Entry()->SetLastLineText(u"Kay");
    prompt->Accept();
    // The expected bytes come from the same builder the client uses; its layout has a test of its
    // own above.
    PacketWriter expected;
    BuildOpenChatPacket(expected, u"Kay");
    const auto expectedBytes = expected.Finish();
    EXPECT_EQ(Sent(), Bytes(expectedBytes.begin(), expectedBytes.end()));

    ChatGump& chat = OpenChat();
    chat.OnCommand(0);
    // The built-in entry opens a prompt instead of joining. This one has a second entry for the
    // password, and the two are joined as "Den{secret}".
    chat.OnNotify(WideString(u"New Conference"), chat.ConferenceMenu());
    prompt = dynamic_cast<ChatPromptGump*>(GumpList().front);
    ASSERT_NE(prompt, nullptr);
    ASSERT_NE(prompt->SecondEntry(), nullptr);
    prompt->Entry()->SetLastLineText(u"Den");
    prompt->SecondEntry()->SetLastLineText(u"secret");
    prompt->Accept();
    EXPECT_EQ(Sent(), ChatRequest(u'c', u"Den{secret}"));
}

// The dividers are measured from the right and bottom edges, so the left pane's width is the
// window's width less the vertical divider. When the window gets too small, the minimum of the
// left and top panes wins.
TEST_F(ConferenceChat, ANarrowWindowKeepsItsLeftColumn) {
    ChatGump& chat = OpenChat();
    EXPECT_EQ(chat.LeftPaneWidth(), 640 - ChatGump::DefaultVerticalDivider);
    EXPECT_EQ(chat.TopPaneHeight(), 480 - ChatGump::DefaultHorizontalDivider);
    chat.Resize(100, 100, 0);
    EXPECT_EQ(chat.LeftPaneWidth(), ChatGump::MinimumLeftWidth);
    EXPECT_EQ(chat.TopPaneHeight(), ChatGump::MinimumTopHeight);
    EXPECT_GE(chat.UserList()->Width(), 0);
    // The divider grip moves both dividers and keeps the size.
    chat.Resize(300, 300, 0);
    // A last argument of 1 means the divider grip, and the sizes are then those of the left and
    // top panes: 300 - 180 gives 120 and 300 - 200 gives 100.
    chat.Resize(180, 200, 1);
    EXPECT_EQ(chat.Width(), 300);
    EXPECT_EQ(chat.VerticalDivider(), 120);
    EXPECT_EQ(chat.HorizontalDivider(), 100);
}

TEST_F(ConferenceChat, EachGripOffersItsOwnSizes) {
    ChatGump& chat = OpenChat();
    chat.Resize(400, 300, 0);
    // The position sets the largest size for the resize grip: 800 - 100 is 700 and 600 - 50 is
    // 550.
    chat.MoveTo(100, 50, false);
    struct Case {
        const char* grip;
        Button* button;
        Size start, smallest, largest;
    } cases[] = {
        // The divider grip's band runs from the panes' corner (205 x 184, the band's widths are
        // made even); its release sets both dividers.
        {"divider grip", chat.DividerGrip(), {206, 184}, {40, 80}, {340, 292}},
        // The resize grip reaches the game area's bottom-right corner (800 x 600 here).
        {"resize grip", chat.ResizeGrip(), {400, 300}, {94, 98}, {700, 550}},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.button, nullptr) << c.grip;
        // A press and release on the grip starts the band, which takes the mouse capture; that is
        // where the test finds it.
        c.button->OnLButtonDown(1, 1);
        c.button->OnLButtonUp(1, 1);
        auto* band = dynamic_cast<ResizeGump*>(MouseCaptureGump());
        ASSERT_NE(band, nullptr) << c.grip;
        EXPECT_EQ(band->CurrentWidth(), c.start.width) << c.grip;
        EXPECT_EQ(band->CurrentHeight(), c.start.height) << c.grip;
        band->OnMouseDrag(0, 0);
        EXPECT_EQ(band->CurrentWidth(), c.smallest.width) << c.grip << ": widths are made even";
        EXPECT_EQ(band->CurrentHeight(), c.smallest.height) << c.grip;
        band->OnMouseDrag(5000, 5000);
        EXPECT_EQ(band->CurrentWidth(), c.largest.width) << c.grip;
        EXPECT_EQ(band->CurrentHeight(), c.largest.height) << c.grip;
        // The release point is not used as a size. The band keeps the size of the last drag, so
        // the largest sizes are what the window receives.
        band->OnLButtonUp(0, 0);
    }
    // The divider grip ran first, while the window was still 400 x 300, which gives 60 and 8. The
    // later resize to 700 x 550 leaves both dividers as they were.
    EXPECT_EQ(chat.VerticalDivider(), 400 - 340);
    EXPECT_EQ(chat.HorizontalDivider(), 300 - 292);
    EXPECT_EQ(chat.Width(), 700);
    EXPECT_EQ(chat.Height(), 550);
}

// In the automatic mode a user line in another language waits for its translation; an answer that
// comes after the window went finds nothing to write into.
TEST_F(ConferenceChat, TranslatedLinesArriveLaterAndLateAnswersAreDropped) {
    testkit::TranslationPeer peer;
    ResetTranslationClient();
    TheOptionValues().translationServerAutomatic = true;
    ASSERT_TRUE(testkit::ConnectTranslationTo(peer, "enu"));
    // Answers under the id of the request it has read, then polls for about half a second so that
    // the answer can come in. A failed ASSERT in here leaves the lambda alone, and the test goes
    // on.
    auto answer = [&peer](const std::u16string& text) {
        const auto request = peer.ReadRequest();
        ASSERT_TRUE(request);
        ASSERT_TRUE(peer.Write(testkit::TranslationPeer::Answer(request->id, text)));
        for (int i = 0; i < 50; ++i) {
            PollTranslationClient();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    };
    ChatGump& chat = OpenChat();
    // The count is taken first because the foreign line must add nothing until its answer comes.
    const int32_t before = chat.ChatText()->LineCount();
    Receive(ChatMessage(37, u"0Zed", u"hallo", "deu"));
    EXPECT_EQ(chat.ChatText()->LineCount(), before);
    answer(u"hello");
    EXPECT_EQ(LastChatLine().text, u"Zed: hello");
    // Lines in the player's own language are not offered.
    Receive(ChatMessage(37, u"0Zed", u"plain", "ENG"));
    // "ENG" counts as the player's language although the client runs with "enu", and the line is
    // there straight after Receive, with no polling.
    EXPECT_EQ(LastChatLine().text, u"Zed: plain");

    Receive(ChatMessage(37, u"0Zed", u"tschuess", "deu"));
    Receive(ChatMessage(1004, u"", u""));
    FlushClosedGumps();
    // The request went out before the window closed, so the peer can still read and answer it. The
    // answer must clear the pending entry even though there is no window to write to.
    answer(u"bye");
    EXPECT_EQ(TheChatGump(), nullptr);
    EXPECT_EQ(PendingTranslationCount(), 0u);
    // Resets the shared client before the local peer goes out of scope, so that no connection to
    // it is left for later tests.
    ResetTranslationClient();
}

} // namespace
