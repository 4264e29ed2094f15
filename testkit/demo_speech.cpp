/*
 * Builds the demo's replies to spoken lines and reads the answer to its naming prompt. A staff
 * command leaves early with a single system line; other text gets a fixed series of answers, and
 * the word "name" adds a prompt packet. That prompt carries an id which DemoPromptReplyName later
 * requires in the reply, so the two must stay in step. Speech lays out the spoken lines, and the
 * Put helpers write numbers with the high byte first.
 */
#include "testkit/demo_speech.h"

#include "testkit/demo_party.h"
#include "testkit/server_protocol.h"
#include "testkit/world_packets.h"

#include <algorithm>
#include <string>

namespace testkit {

namespace {

constexpr uint16_t HumanBody = 0x0190;
constexpr uint16_t SystemHue = 0x03B2;
constexpr uint16_t OwnerHue = 0x0022;
constexpr uint8_t YellType = 9;
constexpr size_t NameWidth = 30;
// The dog's owner is the villager who stands near it.
constexpr const char* OwnerName = "Mira";

void PutU8(std::vector<uint8_t>& bytes, uint32_t value) {
    bytes.push_back(static_cast<uint8_t>(value));
}
void PutU16(std::vector<uint8_t>& bytes, uint32_t value) {
    PutU8(bytes, value >> 8);
    PutU8(bytes, value);
}
void PutU32(std::vector<uint8_t>& bytes, uint32_t value) {
    PutU16(bytes, value >> 16);
    PutU16(bytes, value);
}

// The order of the writes is the packet layout. The name always fills NameWidth bytes: a shorter
// one is padded with zeros and a longer one is cut, so the text starts at a fixed offset.
std::vector<uint8_t> Speech(uint32_t serial, uint16_t body, uint8_t type, uint16_t hue, uint16_t font,
                            const std::string& name, const std::u16string& text) {
    std::vector<uint8_t> payload;
    PutU32(payload, serial);
    PutU16(payload, body);
    PutU8(payload, type);
    PutU16(payload, hue);
    PutU16(payload, font);
    // The explicit length keeps the zero after "enu"; without it the string would end at three
    // characters and shift every later field by a byte.
    for (const char c : std::string("enu\0", 4)) {
        PutU8(payload, static_cast<unsigned char>(c));
    }
    for (size_t i = 0; i < NameWidth; ++i) {
        PutU8(payload, i < name.size() ? static_cast<unsigned char>(name[i]) : 0);
    }
    for (const char16_t unit : text) {
        PutU16(payload, unit);
    }
    PutU16(payload, 0);
    return MakeServerPacket(0xAE, payload);
}

// Folds only A to Z; other characters pass through unchanged.
std::u16string Lower(std::u16string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](char16_t c) {
        return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
    });
    return text;
}

// What the server tells the player who gave a staff command.
std::u16string StaffCommandAnswer(uint32_t player, const std::u16string& command) {
    // Following one's own serial means stopping: for player 7, "=fl #7" stops and "=fl #12"
    // follows 12. The comparison is textual, so "=fl #07" counts as another target.
    const std::u16string follow = u"=fl #";
    if (command.starts_with(follow)) {
        const std::u16string number = command.substr(follow.size());
        const std::string digits = std::to_string(player);
        const std::u16string own(digits.begin(), digits.end());
        return number == own ? u"You stop following." : u"You follow #" + number + u".";
    }
    return u"The staff command is carried out.";
}

} // namespace

std::vector<uint8_t> DemoSystemLine(const std::u16string& text) {
    return Speech(0xFFFFFFFFu, 0xFFFF, 0, SystemHue, 3, "System", text);
}

std::vector<std::vector<uint8_t>> DemoSpeechAnswers(uint32_t player, const std::string& character,
                                                    uint8_t type, uint16_t hue, uint16_t font,
                                                    const std::u16string& text) {
    // Staff commands travel as speech that begins with "=": the server carries them out, and nobody
    // hears them.
    if (text.starts_with(u"=")) {
        return {DemoSystemLine(StaffCommandAnswer(player, text))};
    }
    std::vector<std::vector<uint8_t>> answers;
    // The mask clears the two top bits of the type, so 0xC0 is echoed as 0.
    answers.push_back(Speech(player, HumanBody, type & 0x3F, hue, font, character, text));
    answers.push_back(
        DemoSystemLine(u"The demo world heard " + std::u16string(text.size() < 2 ? u"a word." : u"you.")));
    answers.push_back(
        Speech(DemoVillagerSerial, 0x0191, YellType, OwnerHue, 3, OwnerName, u"Mind my dog, traveller!"));
    answers.push_back(PartyMessagePacket(4, DemoVillagerSerial, u"Say \"name\" to name my dog."));
    // The whole line has to match: "Name" asks for the prompt, "my name" does not.
    if (Lower(text) == u"name") {
        answers.push_back(DemoSystemLine(u"What shall the dog be called? Type its name."));
        std::vector<uint8_t> prompt;
        PutU32(prompt, DemoVillagerSerial);
        PutU32(prompt, DemoDogNamePrompt);
        PutU32(prompt, 0);
        PutU8(prompt, 0);
        answers.push_back(MakeServerPacket(0x9A, prompt));
    }
    return answers;
}

std::string DemoPromptReplyName(const std::vector<uint8_t>& reply) {
    // id, length, serial, prompt id, reply type, text.
    if (reply.size() < 15 || reply[0] != 0x9A) {
        // The fixed fields take 1 + 2 + 4 + 4 + 4 = 15 bytes. A reply of exactly that size passes
        // and yields an empty name, which the caller can't tell from a refused one.
        return {};
    }
    const uint32_t promptId =
        static_cast<uint32_t>(reply[7] << 24 | reply[8] << 16 | reply[9] << 8 | reply[10]);
    const uint32_t replyType =
        static_cast<uint32_t>(reply[11] << 24 | reply[12] << 16 | reply[13] << 8 | reply[14]);
    if (promptId != DemoDogNamePrompt || replyType != 1) {
        return {};
    }
    std::string name;
    // Stops at a zero byte, the end of the packet or 29 characters, one less than NameWidth, so a
    // name put in a field of that width keeps a closing zero.
    for (size_t at = 15; at < reply.size() && reply[at] != 0 && name.size() < NameWidth - 1; ++at) {
        name.push_back(static_cast<char>(reply[at]));
    }
    return name;
}

} // namespace testkit
