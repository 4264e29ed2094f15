/*
 * Builds the 0xB0 packet that describes one window and turns the client's 0xB1 reply into a
 * sentence. The packet carries a layout script and a table of text lines, and the script refers to
 * the lines by index, so both must change together. The serial and type sent out come back in the
 * reply, which is recognised by them. Numbers are big-endian in both directions.
 */
#include "testkit/demo_gump.h"

#include "testkit/server_protocol.h"

#include <string_view>

namespace testkit {

namespace {

const std::u16string DemoGumpLines[] = {
    u"Welcome to the demo world",
    u"<b>Server windows</b> are laid out by the server: this one has <i>two pages</i>.",
    u"Your name",
    u"Page two: cropped text that is far too long to fit its box",
    // The name entry starts empty: its own line, not the label's.
    u"",
};

void Add16(std::vector<uint8_t>& bytes, uint32_t value) {
    bytes.push_back(static_cast<uint8_t>(value >> 8));
    bytes.push_back(static_cast<uint8_t>(value));
}

void Add32(std::vector<uint8_t>& bytes, uint32_t value) {
    Add16(bytes, value >> 16);
    Add16(bytes, value);
}

// Yields 0 when fewer than four bytes are left, so a field that is cut off reads as zero.
uint32_t Read32(const std::vector<uint8_t>& bytes, size_t at) {
    if (at + 4 > bytes.size()) {
        return 0;
    }
    return static_cast<uint32_t>(bytes[at]) << 24 | static_cast<uint32_t>(bytes[at + 1]) << 16 |
           static_cast<uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
}

// Widens byte by byte, which is right for ASCII only; the callers pass digits.
std::u16string Widen(std::string_view text) {
    return {text.begin(), text.end()};
}

} // namespace

std::vector<uint8_t> DemoGumpPacket() {
    const std::string layout = "{page 0}{resizepic 0 0 9400 320 260}{checkertrans 10 10 300 30}"
                               "{text 20 15 52 0}{gumppic 270 12 2241}{tooltip 1011}"
                               "{button 190 225 2445 2446 1 0 1}"
                               "{page 1}{htmlgump 20 50 280 80 1 1 1}{croppedtext 20 140 80 20 1152 2}"
                               "{gumppictiled 110 140 182 22 5031}{textentry 110 140 180 20 542 1 4}"
                               "{checkbox 20 170 210 211 1 10}"
                               "{group 1}{radio 60 170 208 209 1 20}{radio 90 170 208 209 0 21}{endgroup}"
                               "{tilepic 140 165 2578,1161}"
                               "{button 20 225 252 253 0 2 0}"
                               "{page 2}{croppedtext 20 50 150 20 33 3}{tilepichue 40 80 3701 38}"
                               "{xmfhtmlgump 20 110 280 60 1011 0 0}{button 20 225 250 251 0 1 0}";
    std::vector<uint8_t> payload;
    Add32(payload, DemoGumpSerial);
    Add32(payload, DemoGumpType);
    Add32(payload, 120);
    Add32(payload, 80);
    // The length counts the zero byte that follows the layout. The text lines below have a length
    // in 16-bit units and no terminator.
    Add16(payload, static_cast<uint32_t>(layout.size() + 1));
    payload.insert(payload.end(), layout.begin(), layout.end());
    payload.push_back(0);
    Add16(payload, static_cast<uint32_t>(std::size(DemoGumpLines)));
    for (const std::u16string& line : DemoGumpLines) {
        Add16(payload, static_cast<uint32_t>(line.size()));
        for (const char16_t unit : line) {
            Add16(payload, unit);
        }
    }
    return MakeServerPacket(0xB0, payload);
}

std::u16string DemoGumpAnswer(const std::vector<uint8_t>& reply) {
    // 23 bytes are the smallest whole reply: 19 up to the end of the switch count, then 4 for the
    // entry count.
    if (reply.size() < 23 || reply[0] != 0xB1 || Read32(reply, 3) != DemoGumpSerial ||
        Read32(reply, 7) != DemoGumpType) {
        return {};
    }
    const uint32_t button = Read32(reply, 11);
    const uint32_t switches = Read32(reply, 15);
    // Dividing instead of multiplying keeps a huge count from overflowing. A 31-byte reply has
    // room for (31 - 23) / 4 = 2 switches.
    if (switches > (reply.size() - 23) / 4) {
        return {};
    }
    std::u16string answer = u"The demo window answered with button " + Widen(std::to_string(button)) + u", " +
                            Widen(std::to_string(switches)) + u" switches on";
    const size_t entries = 19 + 4 * size_t{switches};
    // Only the first entry is told. Its length sits in bytes 6 and 7 after the entries' start,
    // hence the 8 bytes required.
    if (Read32(reply, entries) > 0 && entries + 8 <= reply.size()) {
        const size_t length = static_cast<size_t>(reply[entries + 6]) << 8 | reply[entries + 7];
        std::u16string text;
        // The stated length may exceed what arrived, so the loop also ends at the last whole unit.
        for (size_t i = 0; i < length && entries + 9 + 2 * i < reply.size(); ++i) {
            text.push_back(
                static_cast<char16_t>(reply[entries + 8 + 2 * i] << 8 | reply[entries + 9 + 2 * i]));
        }
        answer += u" and the entry \"" + text + u"\"";
    }
    return answer + u".";
}

} // namespace testkit
