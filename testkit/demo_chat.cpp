/*
 * Answers chat and staff help packets with ready-made server packets, keeping no state between
 * calls. DemoChatAnswers tells an opening request from a chat request by the first byte, and for
 * the latter takes the first code unit as a command letter and the rest as its argument.
 * EnterConference adds the same run of messages whether the player opens the chat, joins a
 * conference or creates one. A packet that matches no case gets an empty list.
 */
#include "testkit/demo_chat.h"

#include "testkit/demo_speech.h"
#include "testkit/server_protocol.h"
#include "testkit/world_packets.h"

#include <string_view>

namespace testkit {

namespace {

const std::u16string FirstSpeaker = u"Mira";
const std::u16string SecondSpeaker = u"Tobin";
// The user kind of the player's own lines.
constexpr uint16_t OwnLineKind = 4;

std::u16string Widened(std::string_view text) {
    // Each byte becomes one code unit with no UTF-8 decoding, so plain ASCII names come out right.
    return {text.begin(), text.end()};
}

std::vector<uint8_t> ChatMessage(uint16_t message, std::u16string_view first, std::u16string_view second) {
    ServerPayload payload;
    payload.U16(message).Text("enu", 4).Unicode(first).Unicode(second);
    return MakeServerPacket(0xB2, payload.Bytes());
}

// A plain chat line (0xB3) of the user kind, which picks its colours.
std::vector<uint8_t> ChatLine(uint16_t kind, std::u16string_view text) {
    ServerPayload payload;
    payload.Text("enu", 4).U16(kind).Unicode(text);
    return MakeServerPacket(0xB3, payload.Bytes());
}

// The client's 0xB3: the code unit and the argument after the language code.
std::u16string RequestUnits(const std::vector<uint8_t>& request, size_t from) {
    std::u16string units;
    // Units come high byte first; a lone last byte is ignored, and the text ends at a zero unit or
    // the packet's end.
    for (size_t at = from; at + 1 < request.size(); at += 2) {
        const auto unit = static_cast<char16_t>(request[at] << 8 | request[at + 1]);
        if (unit == 0) {
            break;
        }
        units.push_back(unit);
    }
    return units;
}

void EnterConference(std::vector<std::vector<uint8_t>>& answers, std::u16string_view conference,
                     std::u16string_view player) {
    answers.push_back(ChatMessage(1008, u"", u""));
    answers.push_back(ChatMessage(1009, conference, u""));
    // The digit before a name is part of the text: FirstSpeaker carries 1 and the others 0, here
    // and in the chat lines (37) they speak.
    answers.push_back(ChatMessage(1006, u"1" + FirstSpeaker, u""));
    answers.push_back(ChatMessage(1006, u"0" + SecondSpeaker, u""));
    answers.push_back(ChatMessage(1006, u"0" + std::u16string(player), u""));
}

} // namespace

std::vector<std::vector<uint8_t>> DemoChatAnswers(const std::vector<uint8_t>& request,
                                                  const std::string& character) {
    std::vector<std::vector<uint8_t>> answers;
    const std::u16string player = Widened(character);
    if (request.size() >= 64 && request[0] == 0xB5) {
        answers.push_back(ChatMessage(1005, player, u""));
        answers.push_back(ChatMessage(1000, u"Lobby", u"0"));
        // The second text is 1 here, as for a conference created with a password below.
        answers.push_back(ChatMessage(1000, u"Tavern", u"1"));
        EnterConference(answers, u"Lobby", player);
        answers.push_back(ChatMessage(37, u"1" + FirstSpeaker, u"Welcome to the Lobby, " + player + u"!"));
        answers.push_back(ChatMessage(37, u"0" + SecondSpeaker, u"Hello there, traveller."));
        return answers;
    }
    if (request.size() < 9 || request[0] != 0xB3) {
        return answers;
    }
    const std::u16string units = RequestUnits(request, 7);
    // Without a first unit there is no command letter, and substr(1) on an empty string would
    // throw.
    if (units.empty()) {
        return answers;
    }
    const char16_t code = units[0];
    const std::u16string argument = units.substr(1);
    if (code == u'a' && !argument.empty()) {
        answers.push_back(ChatMessage(37, u"0" + player, argument));
        answers.push_back(ChatMessage(37, u"0" + SecondSpeaker, u"Well said, " + player + u"."));
    } else if (code == u'e') {
        // A private line, "name text": the sender sees what was told in the colours of their own lines.
        const size_t blank = argument.find(u' ');
        // Both a name and a text are needed: "Mira hello there" gives "You tell Mira: hello
        // there", while "Mira " and " hello" get no answer.
        if (blank != std::u16string::npos && blank > 0 && blank + 1 < argument.size()) {
            answers.push_back(ChatLine(OwnLineKind, u"You tell " + argument.substr(0, blank) + u": " +
                                                        argument.substr(blank + 1)));
        }
    } else if (code == u'b') {
        std::u16string conference = argument;
        if (conference.size() >= 2 && conference.front() == u'"') {
            // Keeps what lies between the quotes: in "Tavern" the closing one is at 7, so 6
            // characters are taken. With no closing quote, npos - 1 is still longer than the text,
            // and all the rest is kept.
            conference = conference.substr(1, conference.find(u'"', 1) - 1);
        }
        EnterConference(answers, conference, player);
        answers.push_back(ChatMessage(37, u"1" + FirstSpeaker, u"Welcome to the " + conference + u"."));
    } else if (code == u'c' && !argument.empty()) {
        // A new conference: "name", or "name{password}" for one that asks a password to join.
        const size_t brace = argument.find(u'{');
        // With no brace, npos makes substr take the whole argument; "Guild{key}" gives "Guild",
        // and a leading brace gives an empty name that is not answered.
        const std::u16string conference = argument.substr(0, brace);
        if (!conference.empty()) {
            answers.push_back(ChatMessage(1000, conference, brace != std::u16string::npos ? u"1" : u"0"));
            EnterConference(answers, conference, player);
        }
    }
    return answers;
}

std::vector<std::vector<uint8_t>> DemoStaffPageAnswers(const std::vector<uint8_t>& request) {
    if (request.empty() || request[0] != 0x9B) {
        return {};
    }
    ServerPayload count;
    count.U16(0).U32(1);
    const std::string name = "Wanderer";
    const std::string shard = "Demo";
    const std::u16string text = u"I am stuck between the rocks by the shore.";
    ServerPayload page;
    // Name and shard go out as a length byte and then the bare characters, with no NUL: 8 for
    // "Wanderer", 4 for "Demo".
    page.U32(0).U32(101).U32(7).U32(42).U32(DemoPagingPlayerSerial).U8(static_cast<uint32_t>(name.size()));
    for (const char c : name) {
        page.U8(static_cast<unsigned char>(c));
    }
    page.U16(0).U8(static_cast<uint32_t>(shard.size()));
    for (const char c : shard) {
        page.U8(static_cast<unsigned char>(c));
    }
    page.U32(3725).U16(0).U32(1012).U32(1030).U32(static_cast<uint32_t>(-2)).U32(1).U32(2).U32(0).U32(0);
    page.U8(1).U8('e').U8('n').U8('u').U16(static_cast<uint32_t>(text.size()));
    for (const char16_t unit : text) {
        // Low byte first, the reverse of RequestUnits, and the length before the text counts code
        // units, not bytes: "I" goes out as 0x49, 0x00.
        page.U8(unit & 0xFF).U8(unit >> 8);
    }
    return {MakeServerPacket(0xCB, count.Bytes()), MakeServerPacket(0xC3, page.Bytes())};
}

std::vector<std::vector<uint8_t>> DemoStaffCommandAnswers(const std::vector<uint8_t>& command) {
    constexpr uint8_t Resolution = 0xDB;
    constexpr uint8_t Escalation = 0xEF;
    // The fourth byte picks the answer, so shorter packets are dropped before it is read.
    if (command.size() < 4 || command[0] != 0x12) {
        return {};
    }
    if (command[3] == Resolution) {
        return {DemoSystemLine(u"The help call is closed.")};
    }
    if (command[3] == Escalation) {
        return {DemoSystemLine(u"The help call is passed on to the next level.")};
    }
    return {};
}

} // namespace testkit
