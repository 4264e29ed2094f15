/*
 * Plays a small game world over two loopback listeners, one for logins and one for the game, with
 * a mail service beside them. A turn of ServeOnce waits on the sockets, moves the dogs, accepts,
 * sends, receives and closes. A login connection proves its password and gets a relay key; the
 * game connection brings that key back, receives its characters and enters the world. Packets run
 * from Receive through HandlePacket to the handlers, and answers leave through Send. Handlers only
 * mark a client as closing; CloseFinished removes it at the turn's end and stores an owned
 * character's belongings for its next visit.
 */
#include "testkit/demo_server.h"

#include "platform/process.h"
#include "platform/settings_store.h"
#include "testkit/demo_bulletin_board.h"
#include "testkit/demo_chat.h"
#include "testkit/demo_container_art.h"
#include "testkit/demo_containers.h"
#include "testkit/demo_effects.h"
#include "testkit/demo_facet.h"
#include "testkit/demo_gump.h"
#include "testkit/demo_house.h"
#include "testkit/demo_mahjong.h"
#include "testkit/demo_map.h"
#include "testkit/demo_outbox.h"
#include "testkit/demo_packet_reads.h"
#include "testkit/demo_paperdoll.h"
#include "testkit/demo_paperdoll_answers.h"
#include "testkit/demo_party.h"
#include "testkit/demo_properties.h"
#include "testkit/demo_skill_use.h"
#include "testkit/demo_sounds.h"
#include "testkit/demo_speech.h"
#include "testkit/demo_spellbook.h"
#include "testkit/demo_status.h"
#include "testkit/demo_tips.h"
#include "testkit/demo_trade.h"
#include "testkit/demo_vendor.h"
#include "testkit/demo_world_art.h"
#include "testkit/server_protocol.h"
#include "testkit/world_packets.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <random>
#include <string_view>

namespace testkit {

namespace {

constexpr uint32_t Loopback = 0x7F000001u;
// The width of a name or password field. In the login request the account therefore fills bytes 1
// to 30 and the password starts at 31.
constexpr size_t NameWidth = 30;
constexpr size_t MaxCharacters = 6;
constexpr size_t MinimumCharacterEntries = 5;
// The layers a character's hair and beard are worn on.
constexpr uint8_t HairLayer = 11, BeardLayer = 16;
// The demo people's skin, the standard look's.
constexpr uint16_t SkinHue = DemoLook{}.skinHue;
// The player starts where the demo world's roads cross.
constexpr int16_t StartX = DemoFacet::StartX, StartY = DemoFacet::StartY, StartZ = DemoFacet::StartZ;
constexpr uint8_t StartDirection = 2;
constexpr uint8_t RefusedCredentials = 0;
constexpr uint8_t RefusedAccountInUse = 1;
constexpr uint8_t RefusedLostRelay = 3;
constexpr uint8_t Innocent = 1;
constexpr uint32_t ItemBit = 0x40000000u;
constexpr uint32_t DemoCharacterListFlags = 0x28;

// Two more shards beside the demo's own, so that the server list has rows to sort: a quieter one a
// few time zones away, and one in time zone 50, which every sort puts last. All lead to the same
// game server.
struct ListedShard {
    const char* name;
    uint8_t load;
    uint8_t timeZone;
};
// In the server list the demo's own shard has number 0 and these have 1 and 2. HandleLoginPacket
// takes the count from this array both when it writes the list and when it checks the choice, so a
// new row needs no change there.
constexpr ListedShard OtherShards[] = {{"Quiet Shard", 10, 3}, {"Far Shard", 5, 50}};
constexpr uint8_t DemoShardLoad = 40;

// A server packet's payload, big-endian like the wire.
class Payload {
  public:
    // The writers return the object so that calls can be chained. Only the low byte is kept here,
    // and U16 and U32 hand down their parts from the top: 0x1234 becomes 12 34. A negative
    // coordinate cast to uint32_t is thereby cut to the low bytes of its two's complement, as
    // signed fields on the wire expect.
    Payload& U8(uint32_t value) {
        bytes_.push_back(static_cast<uint8_t>(value));
        return *this;
    }
    Payload& U16(uint32_t value) { return U8(value >> 8).U8(value); }
    Payload& U32(uint32_t value) { return U16(value >> 16).U16(value); }
    // Writes exactly width bytes, whatever the text's length, so the fields after it keep their
    // places. A shorter text is padded with zeros; a longer one is cut and then has no zero at its
    // end.
    Payload& Text(std::string_view text, size_t width) {
        for (size_t i = 0; i < width; ++i) {
            U8(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
        }
        return *this;
    }
    Payload& Unicode(const std::u16string& text) {
        for (const char16_t unit : text) {
            U16(unit);
        }
        return U16(0);
    }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

  private:
    std::vector<uint8_t> bytes_;
};

std::string Hex(uint8_t id) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", id);
    return text;
}

// Stops at the first zero, at the field's width or at the packet's end, whichever comes first. A
// packet too short to reach the field gives an empty text, so callers need not check its size
// before reading a name.
std::string ReadText(const std::vector<uint8_t>& packet, size_t at, size_t width) {
    std::string text;
    for (size_t i = at; i < at + width && i < packet.size() && packet[i] != 0; ++i) {
        text.push_back(static_cast<char>(packet[i]));
    }
    return text;
}

// UTF-8 to UTF-16, a malformed sequence becoming U+FFFD.
std::u16string FromUtf8(std::string_view text) {
    std::u16string result;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<uint8_t>(text[i]);
        // The lead byte's high bits give the length of the sequence: 0xC3 shifted right by 5 is 6,
        // so two bytes. A continuation byte in the lead's place matches no row and gives 0.
        const size_t length = lead < 0x80         ? 1
                              : (lead >> 5) == 6  ? 2
                              : (lead >> 4) == 14 ? 3
                              : (lead >> 3) == 30 ? 4
                                                  : 0;
        // A byte that cannot lead, or a sequence cut off by the end of the text, costs one
        // replacement character and one byte, so decoding picks up again at the very next byte.
        if (length == 0 || i + length > text.size()) {
            result.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        // The mask strips the length bits from the lead: 0x1F for two bytes, 0x0F for three, 0x07
        // for four. The bytes C3 A9 give 3, then 3 << 6 | 0x29 = 0xE9.
        uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            code = code << 6 | (static_cast<uint8_t>(text[i + k]) & 0x3F);
        }
        // Code points above 0xFFFF need two UTF-16 units. 0x1F600 less 0x10000 is 0xF600, whose
        // upper ten bits give 0xD83D and whose lower ten give 0xDE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            result.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            result.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            result.push_back(static_cast<char16_t>(code));
        }
        i += length;
    }
    return result;
}

// The speech of a 0xAD request: UTF-16 after the language code, or, in the keyword form (type bits
// 0xC0), UTF-8 after the packed keyword numbers.
std::u16string SpeechText(const std::vector<uint8_t>& packet, uint8_t type) {
    // The text starts after the id, the length, the type, the hue, the font and four bytes of
    // language code: 1 + 2 + 1 + 2 + 2 + 4 = 12. The caller has checked that the packet is at
    // least that long.
    size_t at = 12;
    if ((type & 0xC0) != 0) {
        // The keyword block is a 12-bit count followed by that many 12-bit numbers, filled up to
        // whole bytes. One keyword takes 24 bits and (12 + 16) / 8 = 3 bytes; two take 36 bits and
        // (24 + 16) / 8 = 5. A count that points past the packet's end leaves the text empty.
        const size_t count = ReadU16(packet, at) >> 4;
        at += (12 * count + 16) / 8;
        std::string text;
        for (; at < packet.size() && packet[at] != 0; ++at) {
            text.push_back(static_cast<char>(packet[at]));
        }
        return FromUtf8(text);
    }
    std::u16string text;
    // Stops at a zero unit or at the end, and an odd last byte is ignored.
    for (; at + 2 <= packet.size(); at += 2) {
        const char16_t unit = ReadU16(packet, at);
        if (unit == 0) {
            break;
        }
        text.push_back(unit);
    }
    return text;
}

// The next packet in plain client bytes, by the server's length table; nothing while it is still
// incomplete. bad: the bytes cannot be framed.
std::optional<std::vector<uint8_t>> TakePacket(std::vector<uint8_t>& plain, bool& bad) {
    // Three outcomes matter to the caller: a packet, which has been removed from plain; nothing,
    // when more bytes are needed; and nothing with bad set, when the stream cannot be followed any
    // further. In the last two cases plain is left as it was.
    if (plain.empty()) {
        return std::nullopt;
    }
    size_t length = 0;
    if (ServerIsVariable(plain[0])) {
        if (plain.size() < 3) {
            return std::nullopt;
        }
        length = ReadU16(plain, 1);
        // The length on the wire counts the id and the two length bytes themselves, so a value
        // under 3 is impossible; accepted as 0, it would take no bytes away and the caller would
        // never get past it.
        bad = length < 3;
    } else if (const std::optional<size_t> fixed = ServerFixedLength(plain[0])) {
        length = *fixed;
    } else {
        bad = true;
    }
    if (bad || plain.size() < length) {
        return std::nullopt;
    }
    std::vector<uint8_t> packet(plain.begin(), plain.begin() + static_cast<ptrdiff_t>(length));
    plain.erase(plain.begin(), plain.begin() + static_cast<ptrdiff_t>(length));
    return packet;
}

uint32_t RandomKey() {
    static std::mt19937 generator{std::random_device{}()};
    uint32_t key = 0;
    // 0 is drawn again, so a relay key is never 0. The generator is seeded once and lives as long
    // as the program.
    while (key == 0) {
        key = static_cast<uint32_t>(generator());
    }
    return key;
}

// One step in a direction (0 north, clockwise).
void StepToward(uint8_t direction, int16_t& x, int16_t& y) {
    static constexpr int8_t DeltaX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    static constexpr int8_t DeltaY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    // Only the low three bits choose the direction, so a byte of 0x82 steps as 2 does, one cell
    // east. y grows to the south, which makes north -1.
    x = static_cast<int16_t>(x + DeltaX[direction & 7]);
    y = static_cast<int16_t>(y + DeltaY[direction & 7]);
}

// The direction (0 north, clockwise) of a step toward a point dx, dy cells away.
uint8_t DirectionToward(int dx, int dy) {
    // The table is indexed by the signs of dx and dy, moved from -1..1 to 0..2. For dx 3 and dy -2
    // it is Directions[2][0] = 1, a step to the north-east. Both zero gives 0, the same as north,
    // so the caller has to rule out standing on the target.
    static constexpr uint8_t Directions[3][3] = {{7, 6, 5}, {0, 0, 4}, {1, 2, 3}};
    return Directions[(dx > 0) - (dx < 0) + 1][(dy > 0) - (dy < 0) + 1];
}

// The creatures around the demo player: serial, body, offset from the player, hue and what each wears.
struct DemoMobile {
    uint32_t serial;
    uint16_t body;
    int16_t dx, dy;
    uint16_t hue;
    std::vector<WornItem> worn;
};
// The order is part of the contract: front() is taken as the dog, [2] as the villager and [3] as
// the guard, and WorldThings relies on it as well. New creatures belong at the end. The list is
// built on the first call and shared by the connections, so a dog's changing position is kept in
// its Client and not here.
const std::vector<DemoMobile>& DemoMobiles() {
    static const std::vector<DemoMobile> mobiles = {
        {0x2001, DemoAnimations::DogBody, 3, -2, 0, {}},   // a dog, who wanders
        {0x2002, DemoAnimations::HorseBody, -4, 1, 0, {}}, // a horse
        {0x2003,
         0x0191,
         2,
         3,
         SkinHue,
         {{ItemBit | 0x2031, 0x1517, 5, 0x0035},    // a villager in a shirt,
          {ItemBit | 0x2032, 0x1539, 4, 0},         // trousers
          {ItemBit | 0x2033, 0x203B, 11, 0x044E}}}, // and her hair
        {0x2004,
         0x0190,
         -2,
         -3,
         0x83F0,
         {{ItemBit | 0x2041, 0x13BF, 5, 0},   // a guard in mail
          {ItemBit | 0x2042, 0x0F5E, 1, 0}}}, // with a sword
    };
    return mobiles;
}

// Things on the ground around the player: serial, graphic, offset, hue; the trees and the wall
// stand in the world like statics do.
struct DemoItem {
    uint32_t serial;
    uint16_t graphic;
    int16_t dx, dy;
    uint16_t hue;
    uint16_t amount;
};
// The torch must stay first, because using DemoItems[0] opens the demo's window. The offsets count
// from the starting cell, where the player stands when these are first sent.
constexpr DemoItem DemoItems[] = {
    {ItemBit | 0x1001, DemoGraphics::Torch, 1, -1, 0, 1},
    {ItemBit | 0x1003, 0x0EED, 2, 1, 0x35, 120}, // gold coins
    {ItemBit | 0x1004, DemoGraphics::Tree, -5, -4, 0, 1},
    {ItemBit | 0x1005, DemoGraphics::Tree, 5, 4, 0, 1},
    {ItemBit | 0x1006, DemoGraphics::Wall, 4, -4, 0, 1},
};
// The backpack's serial is the same for the players, and so are the serials of what it starts
// with. They do not get mixed up because a Client has containers of its own.
constexpr uint32_t BackpackSerial = ItemBit | 0x1002;
// What the backpack holds: serial, graphic, place in the container window, hue.
constexpr ContainedItem BackpackContents[] = {
    {ItemBit | 0x1011, 0x0F0E, 0, 1, 44, 65, BackpackSerial, 0x0021}, // a potion
    {DemoSpellbookSerial, DemoSpellbookGraphic, 0, 1, 80, 70, BackpackSerial, 0},
    {ItemBit | 0x1013, 0x0FF0, 0, 1, 110, 70, BackpackSerial, 0},   // a book to write in
    {ItemBit | 0x1014, 0x0EED, 0, 120, 150, 72, BackpackSerial, 0}, // the player's gold
};
// What the player can offer the vendor: the backpack's own things that still lie in it.
std::vector<ContainedItem> SellableItems(const DemoContainers& containers) {
    std::vector<ContainedItem> offered;
    // The table only says which serials to ask for; the item offered is the one the containers
    // hold now, with its present amount. A thing whose serial is not in the table is not offered,
    // nor is one that was moved out of the backpack.
    for (const ContainedItem& item : BackpackContents) {
        if (const std::optional<ContainedItem> now = containers.Find(item.serial);
            now && now->containerSerial == BackpackSerial) {
            offered.push_back(*now);
        }
    }
    return offered;
}
// How many of a thing the containers keep, for the titles of piles.
DemoAmounts AmountsOf(const DemoContainers& containers) {
    // The function refers to the containers and does not copy them. It must not outlive them, and
    // an amount is looked up at the moment of the call.
    return [&containers](uint32_t serial) -> uint16_t {
        const std::optional<ContainedItem> item = containers.Find(serial);
        return item ? item->amount : 0;
    };
}
// The characters as the character list and its updates give them: a count, then a name and an empty
// password for each, at least five entries.

std::vector<uint8_t> CharacterEntries(std::vector<std::string> characters) {
    // The list is taken by value so that it can be cut to six here. An entry is 60 bytes, name and
    // password field: two characters give a count of 2 and five entries, 1 + 5 * 60 = 301 bytes.
    // The count tells the client how many of the entries are real.
    if (characters.size() > MaxCharacters) {
        characters.resize(MaxCharacters);
    }
    Payload entries;
    entries.U8(static_cast<uint32_t>(characters.size()));
    for (size_t i = 0; i < std::max(characters.size(), MinimumCharacterEntries); ++i) {
        entries.Text(i < characters.size() ? characters[i] : "", NameWidth).Text("", NameWidth);
    }
    return entries.Bytes();
}
constexpr uint32_t WritableBookSerial = ItemBit | 0x1013;
// The first number is the skill's id counted from 1, while the client's lock request counts from
// 0; LockSkill bridges the two.
constexpr SkillEntry DemoSkills[] = {
    {1, 512, 500, 0},
    {5, 331, 331, 1},
    {17, 740, 700, 2},
    {26, 1000, 1000, 0},
};
constexpr uint16_t DogSpeechHue = 0x03B2;
constexpr uint8_t DogScratch = 4;
constexpr uint8_t DemoFacetNumber = static_cast<uint8_t>(DemoFacet::Facet);
// The song the server asks for when the player enters the world.
constexpr uint16_t DemoWorldSong = 12;

// Packet 0x54: mode 0 changes the ambient sound, mode 1 plays a sound at a place.
std::vector<uint8_t> SoundPacket(uint8_t mode, int32_t sound, int32_t x, int32_t y, int32_t z) {
    return MakeServerPacket(0x54, Payload()
                                      .U8(mode)
                                      .U16(static_cast<uint32_t>(sound))
                                      .U16(0)
                                      .U16(static_cast<uint32_t>(x))
                                      .U16(static_cast<uint32_t>(y))
                                      .U16(static_cast<uint32_t>(z))
                                      .Bytes());
}

// How often the dog takes a step, and the steps it walks to and fro.
constexpr auto WanderInterval = std::chrono::milliseconds(2000);
// Two steps east and two west, so the dog is back at its first cell when the index returns to 0.
constexpr uint8_t WanderDirections[] = {2, 2, 6, 6};

// What a create request chose, as the log tells it: the three skills with their values and the hair
// style's graphic.
std::string CreationChoices(const std::vector<uint8_t>& packet) {
    constexpr size_t FirstSkill = 74, HairStyle = 82;
    // The hair style is the last field read and takes bytes 82 and 83, so with 84 bytes the three
    // pairs of skill and value at 74 to 79 are present too.
    if (packet.size() < HairStyle + 2) {
        return "no choices";
    }
    std::string text = "skills";
    for (size_t at = FirstSkill; at < FirstSkill + 6; at += 2) {
        text += (at == FirstSkill ? " " : ", ") + std::to_string(packet[at]) + " at " +
                std::to_string(packet[at + 1]);
    }
    return text + " and hair " + std::to_string(ReadU16(packet, HairStyle));
}

// The look a create request chose: a woman's or a man's body, the skin's hue as a body hue, the
// clothes' hues, and the hair and (for a man) the beard with their hues. A hue of 0 leaves the
// demo's own.
DemoLook ChosenLook(const std::vector<uint8_t>& packet) {
    constexpr size_t Gender = 70, Skin = 80, Hair = 82, HairHue = 84, Beard = 86, BeardHue = 88, Shirt = 100,
                     Pants = 102;
    constexpr uint16_t BodyHueBit = 0x8000, HueBits = 0x3FFF;
    DemoLook look;
    // The trousers' hue is the last field, so a single check covers the others; a packet under 104
    // bytes gets the standard look.
    if (packet.size() < Pants + 2) {
        return look;
    }
    const bool woman = packet[Gender] == 1;
    look.body = woman ? 0x191 : 0x190;
    const auto hue = [&packet](size_t at, uint16_t otherwise) {
        const uint16_t chosen = ReadU16(packet, at) & HueBits;
        return chosen != 0 ? chosen : otherwise;
    };
    // The body bit is cleared from the standard hue before the choice and set again afterwards, so
    // both paths end alike: a chosen 0x03EA becomes 0x83EA, and a chosen 0 gives the standard hue
    // with the bit set.
    look.skinHue = static_cast<uint16_t>(hue(Skin, look.skinHue & HueBits) | BodyHueBit);
    look.shirtHue = hue(Shirt, look.shirtHue);
    look.pantsHue = hue(Pants, look.pantsHue);
    look.hairGraphic = ReadU16(packet, Hair);
    look.hairHue = hue(HairHue, 0);
    look.beardGraphic = woman ? 0 : ReadU16(packet, Beard);
    look.beardHue = hue(BeardHue, 0);
    return look;
}

// One of the demo's people as it comes into view, standing at (x, y).
std::vector<uint8_t> MobileArrival(const DemoMobile& mobile, uint16_t x, uint16_t y) {
    return MobileIncomingPacket({.serial = mobile.serial,
                                 .body = mobile.body,
                                 .x = x,
                                 .y = y,
                                 .direction = StartDirection,
                                 .hue = mobile.hue,
                                 .notoriety = Innocent},
                                mobile.worn);
}

// The key of a character among the server's characters: its account and its name.
std::string CharacterKey(const std::string& account, const std::string& character) {
    return account + "/" + character;
}

} // namespace

// One connection, either to the login or to the game listener, held in clients_ from Accept until
// CloseFinished. Two fields tell how far it has come: an empty account means not logged in, and a
// playerSerial of 0 means not in the world. The handlers test these before they touch the rest.
// The members for the world start with the demo's standard belongings, which TakeUpCharacter
// replaces when the character has been here before.
struct DemoServer::Client {
    platform::SocketHandle handle = platform::NoSocket;
    // Where the connection came from, for the pauses after wrong passwords.
    uint32_t address = 0;
    bool game = false;
    int number = 0;
    // Set to end the connection. From then on Send ignores it and no more is read from it, but the
    // object stays in clients_ until CloseFinished runs at the end of the turn.
    bool closing = false;
    // Given up for owing more than its outbox holds: nothing more is sent to it.
    bool dropped = false;
    // Whether it takes one of the places the limits hold: a login connection handed its relay
    // gives its place to the game connection that follows.
    bool counted = true;
    std::chrono::steady_clock::time_point connectedAt;
    // Bytes that the socket has not taken yet. While there are some, ServeOnce also waits for the
    // socket to become writable.
    DemoOutbox outbox;
    // The first four bytes of the connection, which arrive unciphered. As long as ciphers is null
    // the seed is incomplete.
    std::vector<uint8_t> seed;
    std::unique_ptr<ServerCiphers> ciphers;
    // Deciphered bytes that do not make a whole packet yet; a packet may be spread over several
    // reads.
    std::vector<uint8_t> plain;

    std::string account;
    uint32_t playerSerial = 0;
    std::string character;
    int16_t x = StartX, y = StartY, z = StartZ;
    uint8_t direction = StartDirection;
    // The wandering dog: where it stands, which step it takes next and when; once told from its
    // menu, it follows the player or stays.
    int16_t dogX = 0, dogY = 0;
    std::optional<DemoDogOrder> dogOrder;
    std::string dogName = "Dog";
    // Index into WanderDirections of the step to take next.
    size_t wanderStep = 0;
    // The player's skills as the skills window last locked them.
    std::vector<SkillEntry> skills{std::begin(DemoSkills), std::end(DemoSkills)};
    std::chrono::steady_clock::time_point nextWander;
    // The books this player writes in, as last saved.
    DemoBooks books{WritableBookSerial};
    // Whether this player edits the course of the demo map.
    bool mapEditing = false;
    DemoContainers containers{BackpackSerial, {std::begin(BackpackContents), std::end(BackpackContents)}};
    DemoPartyState party;
    DemoMahjongTable mahjong;
    DemoHouse house;
    DemoTrade trade;
    DemoSight sight;
    bool warMode = false;
    // How the character in the world looks.
    DemoLook look;
};

// The messenger's callback holds this server's address and looks at options_.log for each line, so
// the server must not move while the messenger lives.
DemoServer::DemoServer(std::vector<DemoAccount> accounts, Options options)
    : accounts_(std::move(accounts)), options_(std::move(options)),
      limits_(platform::DescriptorLimit(), options_.mostConnections, options_.mostConnectionsPerAddress),
      messenger_(std::make_unique<DemoMessenger>([this](const std::string& line) {
          if (options_.log) {
              options_.log(line);
          }
      })) {}

DemoServer::~DemoServer() {
    // After Run the list is empty and only the listeners are left to close; the loop serves a
    // server that was driven by ServeOnce alone.
    for (const std::unique_ptr<Client>& client : clients_) {
        platform::CloseSocket(client->handle);
    }
    platform::CloseSocket(loginListener_);
    platform::CloseSocket(gameListener_);
}

// Success depends on the login and the game listener alone. gamePort_ is filled in here and is the
// port the relay names later, so Open has to come before the first turn. With the unanswering
// port, relays lead to that port instead and the game listener stays open unused by them.
bool DemoServer::Open() {
    loginListener_ = platform::OpenListeningSocket(Loopback, options_.loginPort, loginPort_);
    gameListener_ = platform::OpenListeningSocket(Loopback, options_.gamePort, gamePort_);
    if (options_.relayToUnansweringPort) {
        unansweringPort_ = std::make_unique<UnansweringPort>();
        if (options_.log) {
            options_.log("relays go to 127.0.0.1:" + std::to_string(unansweringPort_->Port()) +
                         ", where nothing answers");
        }
    }
    // The game goes on without mail when the messaging port is taken.
    if (!messenger_->Open(options_.messengerPort) && options_.log) {
        options_.log("messenger: cannot listen on port " + std::to_string(options_.messengerPort));
    }
    return loginListener_ != platform::NoSocket && gameListener_ != platform::NoSocket;
}

// A turn waits at most 100 ms for the sockets, which bounds how long a set stop flag goes
// unnoticed while nothing happens. Clearing the list at the end keeps the destructor from closing
// the same handles again. Characters are not stored at this point, as the store lives no longer
// than the server.
void DemoServer::Run(const std::atomic<bool>& stop) {
    while (!stop.load()) {
        ServeOnce(100);
    }
    for (const std::unique_ptr<Client>& client : clients_) {
        Log(*client, "closed at shutdown");
        platform::CloseSocket(client->handle);
    }
    clients_.clear();
}

// Runs one turn and tells whether a socket was ready. The order matters: new clients are accepted
// before the loop over clients_, so that they get a first read in the same turn, and the closing
// steps come last, when no reference to a client is in use. The dogs and the deadlines are looked
// after even when the wait ran out with nothing ready.
bool DemoServer::ServeOnce(uint32_t waitMs) {
    // Out of descriptors, a listener stays readable while no accept succeeds: looking at it would
    // only spin.
    const bool accepting = limits_.Accepting(Now());
    std::vector<platform::SocketHandle> readers;
    if (accepting) {
        readers = {loginListener_, gameListener_};
    }
    std::vector<platform::SocketHandle> writers;
    for (const std::unique_ptr<Client>& client : clients_) {
        readers.push_back(client->handle);
        // A socket with room to send is writable nearly always, so waiting on one that owes
        // nothing would end the wait at once and make the loop spin.
        if (!client->outbox.Empty()) {
            writers.push_back(client->handle);
        }
    }
    messenger_->AddHandles(readers, accepting);
    const bool ready = platform::WaitForSockets(readers, writers, waitMs);
    // Dogs walk by the clock and not by traffic, so this stands outside the check for ready
    // sockets. Wander decides for itself whether a step is due.
    for (const std::unique_ptr<Client>& client : clients_) {
        Wander(*client);
    }
    if (ready) {
        // The messenger shares the process's descriptors, so when it runs out the game's listeners
        // have to pause as well.
        if (messenger_->Serve(accepting)) {
            limits_.RanOutOfDescriptors(Now());
        }
        if (accepting) {
            Accept(loginListener_, false);
            Accept(gameListener_, true);
        }
        for (size_t i = 0; i < clients_.size(); ++i) {
            Client& client = *clients_[i];
            // Accept may have closed this client a moment ago to make room; it stays in the list
            // without a socket until CloseFinished.
            if (client.handle == platform::NoSocket) {
                continue;
            }
            const platform::SocketReadiness readiness =
                platform::TestSocket(client.handle, !client.outbox.Empty());
            if (readiness.writable) {
                Flush(client);
            }
            // The flush above can fail and mark the client as closing, in which case its input no
            // longer matters.
            if (readiness.readable && !client.closing) {
                Receive(client);
            }
        }
    }
    // Marking comes before sweeping, so a login that has run out of time is gone in this same
    // turn.
    CloseLateLogins();
    CloseFinished();
    return ready;
}

void DemoServer::Accept(platform::SocketHandle listening, bool game) {
    // The connections waiting in the queue, so that a burst of logins is taken at once; but never so
    // many in one turn that a flood of them keeps the clients waiting.
    constexpr int MostPerTurn = 128;
    uint32_t address = 0;
    bool outOfDescriptors = false;
    for (int taken = 0; taken < MostPerTurn; ++taken) {
        const platform::SocketHandle handle =
            platform::AcceptConnection(listening, 0, &address, &outOfDescriptors);
        if (handle == platform::NoSocket) {
            break;
        }
        // A place is asked for first. Only when the server as a whole is full is the oldest
        // connection without a login given up and the place asked for again; a connection refused
        // for its address's share closes nobody else while there are places left. A refusal closes
        // the new socket and goes on with the queue.
        if (!limits_.Admit(address) &&
            !(limits_.Full() && CloseOldestNotLoggedIn() && limits_.Admit(address))) {
            if (options_.log) {
                options_.log("refused a connection: " + std::to_string(limits_.Open()) +
                             " are open, from its address at most " +
                             std::to_string(limits_.MostPerAddressAllowed()) + " and in all " +
                             std::to_string(limits_.Most()));
            }
            platform::CloseSocket(handle);
            continue;
        }
        // The server serves its clients in one loop, so a socket that blocked would hold up the
        // others.
        platform::SetSocketBlocking(handle, false);
        auto client = std::make_unique<Client>();
        client->handle = handle;
        client->address = address;
        client->game = game;
        client->number = nextClientNumber_++;
        client->connectedAt = Now();
        Log(*client, "connected");
        clients_.push_back(std::move(client));
    }
    // Handled after the loop, so the connections accepted before the descriptors ran out are kept
    // and served.
    if (outOfDescriptors) {
        if (options_.log) {
            options_.log("out of descriptors: no new connection until one closes");
        }
        limits_.RanOutOfDescriptors(Now());
    }
}

bool DemoServer::CloseOldestNotLoggedIn() {
    Client* oldest = nullptr;
    for (const std::unique_ptr<Client>& client : clients_) {
        // Connections that are passed over: those that gave up their place already, since closing
        // them would free none; those on their way out; and those that have logged in. When no
        // other is left the answer is false and the newcomer is refused.
        if (client->counted && !client->closing && client->account.empty() &&
            (oldest == nullptr || client->connectedAt < oldest->connectedAt)) {
            oldest = client.get();
        }
    }
    if (oldest == nullptr) {
        return false;
    }
    Log(*oldest, "not logged in yet, closed to make room for a new connection");
    // Closed now, so that its descriptor is free for the new one; the list lets go of it later.
    platform::CloseSocket(oldest->handle);
    // The system may give the freed handle to the very next connection, so the old value must not
    // stay here: CloseFinished closes this client's handle once more and would hit the newcomer.
    // The dropped flag likewise keeps it from flushing to a socket that is gone.
    oldest->handle = platform::NoSocket;
    oldest->closing = true;
    oldest->dropped = true;
    ReleasePlace(*oldest);
    return true;
}

void DemoServer::ReleasePlace(Client& client) {
    // The flag makes a second call harmless. A relayed login gives its place back when the relay
    // is sent and comes through here again when it closes; without the flag its address would be
    // released twice and the count would fall too low.
    if (client.counted) {
        client.counted = false;
        limits_.Release(client.address);
    }
}

void DemoServer::Flush(Client& client) {
    // A partly taken outbox is no failure; the remainder waits for the next writable turn. On a
    // real failure the client is only marked, because callers up the stack still hold a reference
    // to it.
    if (!client.outbox.Flush(client.handle)) {
        Log(client, "cannot send: closing");
        client.closing = true;
    }
}

void DemoServer::CloseLateLogins() {
    const auto now = Now();
    for (const std::unique_ptr<Client>& client : clients_) {
        // The clock runs from the accept and stops mattering once account is set, so a connection
        // that sends nothing, or only half a seed, is closed too. Game connections are held to the
        // same deadline until their 0x91 has been accepted.
        if (!client->closing && client->account.empty() &&
            now - client->connectedAt >= DemoConnectionLimits::LoginDeadline) {
            Log(*client, "did not log in within " +
                             std::to_string(DemoConnectionLimits::LoginDeadline.count()) + " s: closing");
            client->closing = true;
        }
    }
}

// Sends what is still owed if the socket takes it, stores the character, and then closes the
// socket and gives back its place. KeepCharacter has to run before the client is destroyed, since
// it moves the belongings out of it. Nothing called from here may walk clients_: while erase_if
// works, the list can hold moved-from, null pointers.
void DemoServer::CloseFinished() {
    std::erase_if(clients_, [this](const std::unique_ptr<Client>& client) {
        if (!client->closing) {
            return false;
        }
        // The last words (a refusal) go out when the socket takes them now.
        if (!client->dropped) {
            client->outbox.Flush(client->handle);
        }
        KeepCharacter(*client);
        Log(*client, "closed");
        platform::CloseSocket(client->handle);
        ReleasePlace(*client);
        return true;
    });
}

std::chrono::steady_clock::time_point DemoServer::Now() const {
    // The clock can be replaced through the options, and the deadlines, the dog's steps, the
    // relays and the password pauses go through here so that they follow it. Only the time of day
    // sent in EnterWorld reads the system clock.
    return options_.clock ? options_.clock() : std::chrono::steady_clock::now();
}

// Takes one read of up to 4096 bytes, then handles as many whole packets as have come together.
// What is left in the socket makes it readable again on the next turn, so a busy client cannot
// keep the others waiting. A read of zero bytes means that the other side has closed.
void DemoServer::Receive(Client& client) {
    uint8_t bytes[4096];
    const platform::SocketTransfer received = platform::ReceiveOnSocket(client.handle, bytes, sizeof bytes);
    if (received.status == platform::SocketStatus::WouldBlock) {
        return;
    }
    if (received.status != platform::SocketStatus::Done || received.count == 0) {
        client.closing = true;
        return;
    }
    // The seed and the first ciphered bytes may come in one read, so the switch is made byte by
    // byte: the fourth byte creates the ciphers and the fifth is the first to go through them. The
    // ciphers move on with the stream, so a byte must pass exactly once and in order.
    for (size_t i = 0; i < received.count; ++i) {
        if (!client.ciphers) {
            client.seed.push_back(bytes[i]);
            if (client.seed.size() == 4) {
                // A game server's client keys its keystream with the plain seed.
                client.ciphers = std::make_unique<ServerCiphers>(
                    std::array<uint8_t, 4>{client.seed[0], client.seed[1], client.seed[2], client.seed[3]},
                    client.game, options_.constants);
            }
            continue;
        }
        client.plain.push_back(client.game ? client.ciphers->DecipherGameByte(bytes[i])
                                           : client.ciphers->DecipherLoginByte(bytes[i]));
    }
    bool bad = false;
    // One read can hold several packets, so they are taken until none is complete. A handler may
    // refuse or end the connection, and the packets behind it are then left alone.
    while (!client.closing) {
        const std::optional<std::vector<uint8_t>> packet = TakePacket(client.plain, bad);
        if (!packet) {
            break;
        }
        Log(client, "received " + Hex((*packet)[0]) + ", " + std::to_string(packet->size()) + " bytes");
        HandlePacket(client, *packet);
    }
    // The bytes are still in plain, since TakePacket removes none when it sets the flag and sets
    // it only when there is at least one, so plain[0] is the id in question. Without a known
    // length there is no way to find the next packet.
    if (bad) {
        Log(client, "cannot frame " + Hex(client.plain[0]) + ": closing");
        client.closing = true;
    }
}

// The ping and the farewell are handled here because they work on both kinds of connection and
// before any login. A ping is returned with its own number. Everything else depends on which
// listener took the connection.
void DemoServer::HandlePacket(Client& client, const std::vector<uint8_t>& packet) {
    if (packet[0] == 0x73) {
        Send(client, MakeServerPacket(0x73, {packet.size() > 1 ? packet[1] : uint8_t{0}}));
        return;
    }
    if (packet[0] == 0x01) {
        client.closing = true;
        return;
    }
    if (client.game) {
        HandleGamePacket(client, packet);
    } else {
        HandleLoginPacket(client, packet);
    }
}

// The login goes in two steps: 0x80 proves the password and gets the server list, and 0xA0 chooses
// a shard and gets the relay. Setting client.account in the first step is what opens the second
// and lifts the login deadline. Other packets are ignored.
void DemoServer::HandleLoginPacket(Client& client, const std::vector<uint8_t>& packet) {
    switch (packet[0]) {
    case 0x80: {
        const std::string account = ReadText(packet, 1, NameWidth);
        if (CheckLogin(client, account, ReadText(packet, 31, NameWidth)) == nullptr) {
            Refuse(client, RefusedCredentials, "unknown account or wrong password for \"" + account + "\"");
            return;
        }
        // One player at a time in the world on an account: a second login waits until the first leaves.
        const bool inUse =
            std::any_of(clients_.begin(), clients_.end(), [&](const std::unique_ptr<Client>& other) {
                return other.get() != &client && other->game && other->playerSerial != 0 &&
                       other->account == account && !other->closing;
            });
        if (inUse) {
            Refuse(client, RefusedAccountInUse, "account \"" + account + "\" is in the world already");
            return;
        }
        client.account = account;
        Payload list;
        // The list has 1 + 2 = 3 rows. The demo's own has index 0, and n + 1 below gives the
        // others 1 and 2, the numbers that come back in 0xA0.
        list.U8(RandomKey() & 0xFF).U16(1 + std::size(OtherShards));
        list.U16(0).Text(options_.shardName, 32).U8(DemoShardLoad).U8(0).U32(Loopback);
        for (size_t n = 0; n < std::size(OtherShards); ++n) {
            const ListedShard& shard = OtherShards[n];
            list.U16(1 + n).Text(shard.name, 32).U8(shard.load).U8(shard.timeZone).U32(Loopback);
        }
        Send(client, MakeServerPacket(0xA8, list.Bytes()));
        return;
    }
    case 0xA0: {
        // Without an account the client skipped the login. The valid choices are 0 to 2, and they
        // all lead to the same game server.
        if (client.account.empty() || ReadU16(packet, 1) > std::size(OtherShards)) {
            Refuse(client, RefusedLostRelay, "no such server");
            return;
        }
        if (options_.silentAfterShardChoice) {
            Log(client, "the shard choice goes unanswered");
            return;
        }
        // The key ties the coming game connection to this login. It is noted with the account and
        // the time before it is sent, so it is known by the time the client can bring it back. The
        // login connection stays open but no longer takes a place, which is then free for the game
        // connection.
        const uint32_t key = RandomKey();
        guard_.AddRelay(key, client.account, Now());
        Payload relay;
        relay.U32(Loopback).U16(unansweringPort_ ? unansweringPort_->Port() : gamePort_).U32(key);
        Send(client, MakeServerPacket(0x8C, relay.Bytes()));
        ReleasePlace(client);
        return;
    }
    default:
        return;
    }
}

// Nothing but the 0x91 login is heard before an account is set. After that the packet is offered
// to the demo's parts in turn: trade, containers, vendor bill and party end the handling when they
// claim it, while the others simply return no answers for packets that are not theirs and let it
// run on. The switch at the end takes the remaining ids. Most parts need a player in the world,
// hence the repeated test of playerSerial.
void DemoServer::HandleGamePacket(Client& client, const std::vector<uint8_t>& packet) {
    const uint8_t id = packet[0];
    if (id == 0x91) {
        const std::string account = ReadText(packet, 5, NameWidth);
        // The key is looked at first. When it does not fit, the password is not checked at all and
        // so does not count as a wrong one. With a good key the password still has to match again.
        if (!guard_.TakeRelay(ReadU32(packet, 1), account, Now()) ||
            CheckLogin(client, account, ReadText(packet, 35, NameWidth)) == nullptr) {
            Refuse(client, RefusedLostRelay, "game login without a relay for \"" + account + "\"");
            return;
        }
        client.account = account;
        // Bit 0x08: the world's songs may play as digital music.
        Send(client, MakeServerPacket(0xB9, {0x80, 0x08}));
        SendCharacterList(client);
        return;
    }
    if (client.account.empty()) {
        return;
    }
    // The trade is asked before the containers, because whatever it claims, judged by what the
    // containers hold, must not be handled by them as an ordinary move.
    if (client.playerSerial != 0 && client.trade.Handles(packet, client.containers)) {
        for (const std::vector<uint8_t>& answer :
             client.trade.Answer(packet, client.playerSerial, client.containers)) {
            Send(client, answer);
        }
        return;
    }
    if (client.playerSerial != 0 && client.containers.Handles(packet)) {
        // A drop with 0xFFFFFFFF as its container at bytes 10 to 13 goes to the ground. It is
        // logged relative to the player: a drop at x 105 by a player at x 103 reads as 2.
        if (packet[0] == 0x08 && packet.size() >= 14 && ReadU32(packet, 10) == 0xFFFFFFFFu) {
            Log(client, "an item lands at " + std::to_string(ReadU16(packet, 5) - client.x) + "," +
                            std::to_string(ReadU16(packet, 7) - client.y) + " from the player");
        }
        for (const std::vector<uint8_t>& answer : client.containers.Answer(packet)) {
            Send(client, answer);
        }
        // Any move may split, join or use up a pile, so the piles' revisions are told after each
        // packet the containers handled, and the client decides which lists are out of date.
        for (const std::vector<uint8_t>& notice : DemoPileRevisions(AmountsOf(client.containers))) {
            Send(client, notice);
        }
        return;
    }
    if (client.playerSerial != 0 && IsDemoVendorBill(packet)) {
        for (const std::vector<uint8_t>& answer : DemoVendorSettle(packet, client.containers)) {
            Send(client, answer);
        }
        // Settling changes the gold and may change the weight, so the status is read from the
        // containers after the bill has been settled.
        Send(client, DemoPlayerStatus(client.playerSerial, client.character, client.containers.Gold(),
                                      client.containers.Weight()));
        for (const std::vector<uint8_t>& notice : DemoPileRevisions(AmountsOf(client.containers))) {
            Send(client, notice);
        }
        return;
    }
    for (const std::vector<uint8_t>& answer : client.playerSerial != 0
                                                  ? DemoVendorAnswer(packet, SellableItems(client.containers))
                                                  : std::vector<std::vector<uint8_t>>{}) {
        Send(client, answer);
    }
    for (const std::vector<uint8_t>& answer : client.playerSerial != 0
                                                  ? DemoMapAnswer(packet, client.mapEditing)
                                                  : std::vector<std::vector<uint8_t>>{}) {
        Send(client, answer);
    }
    // The party reports through handled whether the packet was its own. The answers alone would
    // not tell, since a request can be handled without one.
    if (bool handled = false; client.playerSerial != 0) {
        for (const auto& answer :
             AnswerDemoPartyRequest(packet, client.playerSerial, client.character, client.party, handled)) {
            Send(client, answer);
        }
        if (handled) {
            return;
        }
    }
    for (const std::vector<uint8_t>& answer :
         client.playerSerial != 0 ? DemoBoardAnswer(packet) : std::vector<std::vector<uint8_t>>{}) {
        Send(client, answer);
    }
    if (client.playerSerial != 0) {
        for (const std::vector<uint8_t>& answer : DemoPropertyAnswers(
                 packet, {client.playerSerial, client.character}, AmountsOf(client.containers))) {
            Send(client, answer);
        }
        for (const std::vector<uint8_t>& answer : DemoContextMenuAnswers(packet)) {
            Send(client, answer);
        }
        for (const std::vector<uint8_t>& answer :
             DemoPaperdollAnswers(packet, client.playerSerial, client.warMode)) {
            Send(client, answer);
        }
        // The same choice was already given its system line by DemoContextMenuAnswers; here only
        // the order is taken from it. Wander reads the order at its next step.
        if (const std::optional<DemoDogOrder> order = DemoDogOrderOf(packet)) {
            client.dogOrder = order;
            Log(client, *order == DemoDogOrder::Stay ? "the dog stays" : "the dog follows");
        }
        for (const std::vector<uint8_t>& answer :
             DemoSpellCastAnswer(packet, client.playerSerial, {client.x, client.y, client.z})) {
            Send(client, answer);
        }
    }
    if (client.playerSerial != 0) {
        for (const std::vector<uint8_t>& answer :
             client.mahjong.Answer(packet, client.playerSerial, client.character)) {
            Send(client, answer);
        }
        // The house works on a copy of the player's place and may move it, for instance onto or
        // off its floors, so the three coordinates are read back after the answers have been sent.
        DemoHouse::Player player{client.playerSerial,
                                 client.look.body,
                                 client.look.skinHue,
                                 client.direction,
                                 client.x,
                                 client.y,
                                 client.z};
        for (const std::vector<uint8_t>& answer : client.house.Answer(packet, player)) {
            Send(client, answer);
        }
        // Compared before the copy is written back, as afterwards the two would be equal. A change
        // of height alone does not count, since sight is worked out from x and y.
        const bool moved = client.x != player.x || client.y != player.y;
        client.x = player.x;
        client.y = player.y;
        client.z = player.z;
        if (moved) {
            ShowWhatCameIntoSight(client);
        }
    }
    switch (id) {
    case 0x5D: {
        // The slot decides when it names one of the account's characters; the name in the packet
        // is used only for a slot outside the list. Such a character can play, but KeepCharacter
        // stores nothing for it.
        const uint32_t slot = ReadU32(packet, 65);
        std::string character = ReadText(packet, 5, NameWidth);
        for (const DemoAccount& account : accounts_) {
            if (account.name == client.account && slot < account.characters.size()) {
                character = account.characters[slot];
            }
        }
        EnterWorld(client, character);
        return;
    }
    case 0x00:
        CreateCharacter(client, packet);
        return;
    case 0x83:
        DeleteCharacter(client, packet);
        return;
    case 0x02:
        if (client.playerSerial != 0) {
            Walk(client, packet[1], packet[2]);
        }
        return;
    case 0xC8:
        // The range the client keeps objects within: granted as asked where it may be, and told back.
        if (client.playerSerial != 0) {
            Send(client, MakeServerPacket(0xC8, {static_cast<uint8_t>(client.sight.Grant(packet[1]))}));
            ShowWhatCameIntoSight(client);
        }
        return;
    case 0xAD:
        if (client.playerSerial != 0 && packet.size() >= 12) {
            EchoSpeech(client, packet[3], ReadU16(packet, 4), ReadU16(packet, 6),
                       SpeechText(packet, packet[3]));
        }
        return;
    case 0x34:
        // The skills window asks for the player's skills.
        if (client.playerSerial != 0 && packet.size() >= 10 && packet[5] == 5) {
            Send(client, SkillListPacket(client.skills));
        }
        // The answer is prepared before the test for a player in the world, and that test then
        // decides whether it is sent. The guard, the dog and the villager are taken from
        // DemoMobiles by position.
        if (const auto status = DemoStatusAnswer(packet, {.playerSerial = client.playerSerial,
                                                          .playerName = client.character,
                                                          .playerGold = client.containers.Gold(),
                                                          .playerWeight = client.containers.Weight(),
                                                          .guardSerial = DemoMobiles()[3].serial,
                                                          .dogSerial = DemoMobiles().front().serial,
                                                          .dogName = client.dogName,
                                                          .villagerSerial = DemoMobiles()[2].serial});
            client.playerSerial != 0 && status) {
            Send(client, *status);
        }
        return;
    case 0x9A:
        if (const std::string name = DemoPromptReplyName(packet); client.playerSerial != 0 && !name.empty()) {
            client.dogName = name;
            Log(client, "renamed the dog " + name);
            Send(client, DemoDogStatus(DemoMobiles().front().serial, client.dogName));
            std::u16string wide(name.begin(), name.end());
            Send(client, DemoSystemLine(u"The dog is now called " + wide + u"."));
        }
        return;
    case 0x75:
        if (const auto name = DemoDogRename(packet, DemoMobiles().front().serial);
            client.playerSerial != 0 && name) {
            client.dogName = *name;
            Log(client, "renamed the dog " + *name);
            Send(client, DemoDogStatus(DemoMobiles().front().serial, client.dogName));
        }
        return;
    case 0x3A:
        if (client.playerSerial != 0 && packet.size() >= 6) {
            LockSkill(client, ReadU16(packet, 3), packet[5]);
        }
        return;
    case 0x06:
        if (client.playerSerial != 0) {
            // The top bit is dropped before the comparison, so 0xC0001001 names the torch just as
            // 0x40001001 does.
            const uint32_t serial = ReadU32(packet, 1) & 0x7FFFFFFFu;
            // Using the torch opens the demo world's server-described window again.
            if (serial == DemoItems[0].serial) {
                Send(client, DemoGumpPacket());
            } else {
                UseItem(client, serial);
            }
        }
        return;
    case 0x66:
        if (client.playerSerial != 0) {
            client.books.KeepPage(packet);
        }
        return;
    case 0x93:
        if (client.playerSerial != 0) {
            client.books.KeepTitle(packet);
        }
        return;
    case 0xB1:
        if (const std::u16string answer = DemoGumpAnswer(packet);
            client.playerSerial != 0 && !answer.empty()) {
            // The log takes plain characters, so a unit of 0x80 or above is written as a question
            // mark; the message sent to the client keeps the full text.
            std::string logged;
            for (const char16_t unit : answer) {
                logged.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
            }
            Log(client, logged);
            Payload message;
            message.U32(0xFFFFFFFFu).U16(0xFFFF).U8(0).U16(0x03B2).U16(3).Text("enu", 4);
            message.Text("System", NameWidth).Unicode(answer);
            Send(client, MakeServerPacket(0xAE, message.Bytes()));
        }
        return;
    case 0xB3:
    case 0xB5:
        for (const std::vector<uint8_t>& answer : client.playerSerial != 0
                                                      ? DemoChatAnswers(packet, client.character)
                                                      : std::vector<std::vector<uint8_t>>{}) {
            Send(client, answer);
        }
        return;
    case 0x9B:
        // The help button asks for help: the demo opens its first help topic in the help window, and
        // a staff member's page waits in the help queue.
        if (client.playerSerial != 0) {
            Send(client, ExtendedPacket(0x17, {1, 0, 0, 0, 1, 1}));
        }
        for (const std::vector<uint8_t>& answer :
             client.playerSerial != 0 ? DemoStaffPageAnswers(packet) : std::vector<std::vector<uint8_t>>{}) {
            Send(client, answer);
        }
        return;
    case 0xA7:
        // The program asks for the tip of the day after its login, while its player wants tips, and
        // for the next or the previous one from the tip's arrows.
        if (const auto tip = DemoTipAnswer(packet); client.playerSerial != 0 && tip) {
            Send(client, *tip);
        }
        return;
    case 0x12:
        if (client.playerSerial == 0) {
            return;
        }
        for (const std::vector<uint8_t>& answer : DemoStaffCommandAnswers(packet)) {
            Send(client, answer);
        }
        if (const auto answers = DemoSkillUseAnswers(packet); !answers.empty()) {
            Log(client, "the player uses a skill");
            for (const std::vector<uint8_t>& answer : answers) {
                Send(client, answer);
            }
        }
        return;
    case 0x03:
        // Eight bytes are the header in front of the text. The check also keeps packet.size() - 8
        // from wrapping round to a huge width.
        if (client.playerSerial != 0 && packet.size() >= 8) {
            EchoSpeech(client, packet[3], ReadU16(packet, 4), ReadU16(packet, 6),
                       FromUtf8(ReadText(packet, 8, packet.size() - 8)));
        }
        return;
    default:
        return;
    }
}

// The single way out to a client. A game packet is compressed first and then ciphered; a login
// packet goes out as it is. The cipher moves on with the bytes it has seen, so packets have to
// leave in the order in which they passed through here, and none may be left out afterwards.
// Sending can itself mark the client as closing, and the first check then turns the caller's
// further sends into nothing.
void DemoServer::Send(Client& client, const std::vector<uint8_t>& packet) {
    if (client.closing) {
        return;
    }
    std::vector<uint8_t> wire = packet;
    if (client.game) {
        wire.clear();
        HuffmanEncodePacket(packet.data(), packet.size(), wire);
        client.ciphers->CipherOutput(wire.data(), wire.size());
    }
    // The outbox has a limit. The packet has already gone through the cipher, so leaving it out
    // would put the client's stream out of step; the connection is given up instead, with nothing
    // more flushed to it.
    if (!client.outbox.Add(wire)) {
        Log(client, "owes " + std::to_string(client.outbox.Owed()) + " bytes and does not read: dropping it");
        client.closing = true;
        client.dropped = true;
        return;
    }
    Log(client, "sent " + Hex(packet[0]) + ", " + std::to_string(packet.size()) + " bytes");
    Flush(client);
}

void DemoServer::Refuse(Client& client, uint8_t reason, const std::string& why) {
    Log(client, "refused: " + why);
    // This has to come before the closing flag, because Send ignores a client that is closing.
    // What the socket does not take at once gets one more try in CloseFinished.
    Send(client, MakeServerPacket(0x82, {reason}));
    client.closing = true;
}

void DemoServer::SendCharacterList(Client& client) {
    // An account that is not found leaves the list empty, and the client then gets a count of 0
    // with five blank entries.
    std::vector<std::string> characters;
    for (const DemoAccount& account : accounts_) {
        if (account.name == client.account) {
            characters = account.characters;
        }
    }
    Payload list;
    for (const uint8_t byte : CharacterEntries(characters)) {
        list.U8(byte);
    }
    // One starting town with index 0, its town and place names in fields of 31 bytes.
    list.U8(1).U8(0).Text("Demo Town", 31).Text("Market Square", 31);
    // The demo world offers context menus (0x08) and describes its things with property lists (0x20).
    list.U32(DemoCharacterListFlags);
    Send(client, MakeServerPacket(0xA9, list.Bytes()));
}

void DemoServer::DeleteCharacter(Client& client, const std::vector<uint8_t>& packet) {
    constexpr size_t PasswordAt = 1, SlotAt = 31;
    // The reasons the character screen words: a wrong password, the character does not exist, or
    // anything else.
    constexpr uint8_t WrongPassword = 0, NoSuchCharacter = 1, CouldNotBeDone = 5;
    const uint32_t slot = ReadU32(packet, SlotAt);
    const auto account =
        std::find_if(accounts_.begin(), accounts_.end(),
                     [&client](const DemoAccount& entry) { return entry.name == client.account; });
    // The program sends the field empty: the password this connection logged in with stands for it.
    // A password given is checked as a login's is, under the same pauses after wrong ones.
    if (const std::string password = ReadText(packet, PasswordAt, NameWidth);
        !password.empty() && CheckLogin(client, client.account, password) == nullptr) {
        Log(client, "wrong password for deleting slot " + std::to_string(slot) + ": refused");
        Send(client, MakeServerPacket(0x85, {WrongPassword}));
        return;
    }
    // A character cannot be deleted from within the world. The limit of six matters when an
    // account has more characters than that, as the list shows only the first six and a later slot
    // was never offered.
    if (client.playerSerial != 0 || account == accounts_.end() || slot >= account->characters.size() ||
        slot >= MaxCharacters) {
        Log(client, "no character in slot " + std::to_string(slot) + " to delete");
        Send(client, MakeServerPacket(0x85, {NoSuchCharacter}));
        return;
    }
    const auto deleted = account->characters.begin() + static_cast<ptrdiff_t>(slot);
    // Copied, because the erase below destroys the string that the iterator points at, while the
    // name is still needed for the looks, the log and the stored belongings.
    const std::string name = *deleted;
    // The whole account is saved first, so that a failed write can restore both the list, with its
    // order, and the look. Memory and file then agree again.
    const DemoAccount before = *account;
    account->characters.erase(deleted);
    account->looks.erase(name);
    if (options_.accountChanged && !options_.accountChanged(*account)) {
        // The file still names the character: so does the server.
        *account = before;
        Log(client, "the account file could not be written; \"" + name + "\" stays");
        Send(client, MakeServerPacket(0x85, {CouldNotBeDone}));
        return;
    }
    // A character made again under the name starts afresh.
    keptCharacters_.erase(CharacterKey(account->name, name));
    Log(client, "\"" + name + "\" leaves account \"" + account->name + "\"");
    Send(client, MakeServerPacket(0x86, CharacterEntries(account->characters)));
}

void DemoServer::CreateCharacter(Client& client, const std::vector<uint8_t>& packet) {
    const std::string name = ReadText(packet, 10, NameWidth);
    const auto account =
        std::find_if(accounts_.begin(), accounts_.end(),
                     [&client](const DemoAccount& entry) { return entry.name == client.account; });
    // The name becomes part of a line of the account file: no separators, no control characters.
    const bool storable = !name.empty() && name.front() != ' ' && name.back() != ' ' &&
                          std::all_of(name.begin(), name.end(),
                                      [](char c) { return c >= ' ' && c <= '~' && c != ',' && c != '|'; });
    // A missing account, a name that cannot be stored, a full account or a name already taken on
    // it all end in a refusal, which also closes the connection.
    if (account == accounts_.end() || !storable || account->characters.size() >= MaxCharacters ||
        std::find(account->characters.begin(), account->characters.end(), name) !=
            account->characters.end()) {
        Refuse(client, RefusedCredentials, "cannot create \"" + name + "\"");
        return;
    }
    // Entered before the file is written, since accountChanged gets the changed account. Unlike a
    // deletion this is not taken back when the write fails, so the player can go on with the new
    // character.
    account->characters.push_back(name);
    account->looks[name] = ChosenLook(packet);
    Log(client, "\"" + name + "\" joins account \"" + account->name + "\"");
    Log(client, "\"" + name + "\" is made with " + CreationChoices(packet));
    const DemoLook& look = account->looks[name];
    char described[160];
    std::snprintf(
        described, sizeof described,
        "body 0x%04X, skin 0x%04X, shirt 0x%04X, pants 0x%04X, hair 0x%04X in 0x%04X, beard 0x%04X in 0x%04X",
        look.body, look.skinHue, look.shirtHue, look.pantsHue, look.hairGraphic, look.hairHue,
        look.beardGraphic, look.beardHue);
    Log(client, "\"" + name + "\" looks: " + described);
    if (options_.accountChanged && !options_.accountChanged(*account)) {
        Log(client, "the account file could not be written; \"" + name + "\" lasts until the server ends");
    }
    // A new character goes straight into the world without passing through the character list
    // again.
    EnterWorld(client, name);
}

// Puts the character into the world and sends the client its first view of it. The identity and
// the stored belongings are settled before the first packet, because the status, the skills and
// the contents are read from them. The player's own packets come first, then the creatures and
// things around, each placed by its offset from the player's cell. Sight is started last, when the
// client has been told of them.
void DemoServer::EnterWorld(Client& client, const std::string& character) {
    client.character = character;
    // A character keeps its serial for as long as the server runs, so that what the program saved for
    // it (the layout of its windows) is still its own at the next login.
    const auto [serial, added] = characterSerials_.try_emplace(
        CharacterKey(client.account, character), 0x1001u + static_cast<uint32_t>(characterSerials_.size()));
    // New serials count up from 0x1001 by the size of the map: the first character gets 0x1001,
    // the second 0x1002. Entries must therefore never be erased, or two characters could end up
    // with the same serial. The map is keyed by account and name, so a character made again under
    // its old name gets its old serial.
    client.playerSerial = serial->second;
    TakeUpCharacter(client);
    // The place is not among the things kept for a character, so each visit begins at the
    // crossroads.
    client.x = StartX;
    client.y = StartY;
    client.z = StartZ;
    client.direction = StartDirection;
    // The standard look stands unless the account has one stored for this name, as it does for
    // characters made through CreateCharacter.
    client.look = DemoLook{};
    for (const DemoAccount& account : accounts_) {
        if (const auto look = account.looks.find(character);
            account.name == client.account && look != account.looks.end()) {
            client.look = look->second;
        }
    }
    Log(client, "\"" + character + "\" enters the demo world");

    Payload confirm;
    confirm.U32(client.playerSerial).U32(0).U16(client.look.body).U16(static_cast<uint16_t>(client.x));
    confirm.U16(static_cast<uint16_t>(client.y))
        .U16(static_cast<uint16_t>(client.z))
        .U8(client.direction)
        .U8(0);
    confirm.U32(0)
        .U16(DemoFacet::AreaX)
        .U16(DemoFacet::AreaY)
        .U16(DemoFacet::AreaSize)
        .U16(DemoFacet::AreaSize)
        .Text("", 6);
    Send(client, MakeServerPacket(0x1B, confirm.Bytes()));
    Send(client, FacetPacket(DemoFacetNumber));

    Payload update;
    update.U32(client.playerSerial).U16(client.look.body).U8(0).U16(client.look.skinHue).U8(0);
    update.U16(static_cast<uint16_t>(client.x)).U16(static_cast<uint16_t>(client.y)).U16(0);
    update.U8(client.direction).U8(static_cast<uint8_t>(client.z));
    Send(client, MakeServerPacket(0x20, update.Bytes()));

    const auto at = [&](int16_t dx, int16_t dy) {
        return std::pair{static_cast<uint16_t>(client.x + dx), static_cast<uint16_t>(client.y + dy)};
    };
    MobileState player{.serial = client.playerSerial,
                       .body = client.look.body,
                       .x = static_cast<uint16_t>(client.x),
                       .y = static_cast<uint16_t>(client.y),
                       .direction = StartDirection,
                       .hue = client.look.skinHue,
                       .notoriety = Innocent};
    // Shifting by four leaves a player sixteen serials for what is worn: 0x1001 gives 0x40010010
    // for the shirt, and the trousers, hair and beard follow up to 0x40010013. This keeps them
    // clear of the demo's own items around 0x40001001.
    const uint32_t firstWorn = ItemBit | (client.playerSerial << 4);
    std::vector<WornItem> worn{
        {firstWorn, DemoWear::Shirt, DemoWear::ShirtLayer, client.look.shirtHue},
        {firstWorn + 1, DemoWear::Trousers, DemoWear::TrousersLayer, client.look.pantsHue},
        {BackpackSerial, DemoGraphics::Backpack, DemoWear::BackpackLayer, 0}};
    // A graphic of 0 means none, for the hair here and for the beard below, and then nothing is
    // worn on the layer.
    if (client.look.hairGraphic != 0) {
        worn.push_back({firstWorn + 2, client.look.hairGraphic, HairLayer, client.look.hairHue});
    }
    if (client.look.beardGraphic != 0) {
        worn.push_back({firstWorn + 3, client.look.beardGraphic, BeardLayer, client.look.beardHue});
    }
    Send(client, MobileIncomingPacket(player, worn));
    Send(client, DemoPlayerStatus(client.playerSerial, client.character, client.containers.Gold(),
                                  client.containers.Weight()));
    Send(client, SkillListPacket(client.skills));
    for (const DemoMobile& mobile : DemoMobiles()) {
        const auto [x, y] = at(mobile.dx, mobile.dy);
        Send(client, MobileArrival(mobile, x, y));
    }
    // From here on the dog's place is kept for this client alone and moves with its steps. The
    // first step is due a full interval after the arrival.
    client.dogX = static_cast<int16_t>(client.x + DemoMobiles().front().dx);
    client.dogY = static_cast<int16_t>(client.y + DemoMobiles().front().dy);
    client.nextWander = Now() + WanderInterval;
    for (const DemoItem& item : DemoItems) {
        const auto [x, y] = at(item.dx, item.dy);
        Send(client, WorldItemPacket({.serial = item.serial,
                                      .graphic = item.graphic,
                                      .amount = item.amount,
                                      .x = x,
                                      .y = y,
                                      .hue = item.hue}));
    }
    Send(client, client.containers.Contents(BackpackSerial));
    for (const std::vector<uint8_t>& arrival :
         DemoVendorArrival(static_cast<uint16_t>(client.x), static_cast<uint16_t>(client.y))) {
        Send(client, arrival);
    }
    for (const std::vector<uint8_t>& notice :
         DemoPropertyRevisions({client.playerSerial, client.character}, AmountsOf(client.containers))) {
        Send(client, notice);
    }
    Send(client, DemoMapArrival(static_cast<uint16_t>(client.x), static_cast<uint16_t>(client.y)));
    Send(client, DemoGuardStatus(DemoMobiles()[3].serial));
    Send(client, DemoBoardArrival(static_cast<uint16_t>(client.x), static_cast<uint16_t>(client.y)));
    Send(client, DemoMahjongTable::Arrival(static_cast<uint16_t>(client.x), static_cast<uint16_t>(client.y)));
    for (const std::vector<uint8_t>& arrival :
         client.house.Arrival(static_cast<uint16_t>(client.x), static_cast<uint16_t>(client.y))) {
        Send(client, arrival);
    }
    // The villager asks the player into her party.
    for (const std::vector<uint8_t>& invitation : DemoPartyInvitation(DemoMobiles()[2].serial)) {
        Send(client, invitation);
    }
    // The party state has to name the same serial as the invitation just sent, since the player's
    // reply is handled later from this state alone.
    client.party.invitingLeader = DemoMobiles()[2].serial;
    Send(client, MakeServerPacket(0x4F, {2}));
    Send(client, MakeServerPacket(0x4E, Payload().U32(client.playerSerial).U8(0).Bytes()));
    // The demo world keeps the time of day in UTC.
    const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    // Taking off the whole days leaves the time since midnight, which hh_mm_ss splits into hours,
    // minutes and seconds.
    const std::chrono::hh_mm_ss time{now - std::chrono::floor<std::chrono::days>(now)};
    Send(client, MakeServerPacket(0x5B, Payload()
                                            .U8(static_cast<uint32_t>(time.hours().count()))
                                            .U8(static_cast<uint32_t>(time.minutes().count()))
                                            .U8(static_cast<uint32_t>(time.seconds().count()))
                                            .Bytes()));
    Send(client, MakeServerPacket(0x55, {}));
    // The chest stands east of the player, where no one stands in front of it.
    const auto [chestX, chestY] = at(2, -1);
    for (const std::vector<uint8_t>& packet : client.containers.EnterWorld(chestX, chestY)) {
        Send(client, packet);
    }
    Send(client, DemoGumpPacket());
    // The dog greets the player, and a thorn bush scratches it.
    const uint32_t dog = DemoMobiles().front().serial;
    Payload bark;
    bark.U32(dog).U16(DemoMobiles().front().body).U8(0).U16(DogSpeechHue).U16(3);
    bark.Text("dog", NameWidth).Text("Woof!", 6);
    Send(client, MakeServerPacket(0x1C, bark.Bytes()));
    Send(client, SoundPacket(1, DemoBarkSound, client.dogX, client.dogY, 0));
    // A wind blows over the demo world while a town song plays.
    Send(client, SoundPacket(0, DemoAmbientSound, 0, 0, 0));
    Send(client, MakeServerPacket(0x6D, Payload().U16(DemoWorldSong).Bytes()));
    // The dog's serial is followed by the amount of the scratch, 4.
    Send(client, ExtendedPacket(0x22, Payload().U8(1).U32(dog).U8(DogScratch).Bytes()));
    for (const std::vector<uint8_t>& effect :
         DemoEffectPackets(client.playerSerial, dog, player.x, player.y, 0)) {
        Send(client, effect);
    }
    // The reach comes before Enter, so that the house is judged by its own size. Enter gets the
    // things that have just been shown, and nothing is sent for it; later calls to Refresh then
    // only have to bring what comes into sight anew.
    client.sight.SetReach(DemoHouseSerial, client.house.Reach());
    client.sight.Enter(client.x, client.y, WorldThings(client));
}

// Builds the packets that show the things of the world as they are now, one Thing for each. The
// creatures and items stay where EnterWorld put them, so their offsets count from the starting
// cell and not from the player, who may have walked away. The dog is the exception and is taken
// from its current place.
std::vector<DemoSight::Thing> DemoServer::WorldThings(Client& client) const {
    const auto at = [](int16_t dx, int16_t dy) {
        return std::pair{static_cast<uint16_t>(StartX + dx), static_cast<uint16_t>(StartY + dy)};
    };
    std::vector<DemoSight::Thing> things;
    for (const DemoMobile& mobile : DemoMobiles()) {
        const bool dog = mobile.serial == DemoMobiles().front().serial;
        const auto [x, y] =
            dog ? std::pair{static_cast<uint16_t>(client.dogX), static_cast<uint16_t>(client.dogY)}
                : at(mobile.dx, mobile.dy);
        things.push_back({MobileArrival(mobile, x, y)});
    }
    // This is the guard, whose status travels with its arrival. The index holds because the
    // creatures are pushed first and in the order of DemoMobiles.
    things[3].push_back(DemoGuardStatus(DemoMobiles()[3].serial));
    things.push_back(DemoVendorArrival(StartX, StartY));
    for (const DemoItem& item : DemoItems) {
        const auto [x, y] = at(item.dx, item.dy);
        things.push_back({WorldItemPacket({.serial = item.serial,
                                           .graphic = item.graphic,
                                           .amount = item.amount,
                                           .x = x,
                                           .y = y,
                                           .hue = item.hue})});
    }
    for (const std::vector<uint8_t>& lying : client.containers.OnGround()) {
        things.push_back({lying});
    }
    things.push_back({DemoMapArrival(StartX, StartY)});
    things.push_back({DemoBoardArrival(StartX, StartY)});
    things.push_back({DemoMahjongTable::Arrival(StartX, StartY)});
    for (DemoSight::Thing& thing : client.house.Sighting(StartX, StartY)) {
        things.push_back(std::move(thing));
    }
    // The first packet of a thing must be the one that places it, because the serial is read from
    // it and the result is used without a check. The revision goes behind it, and only for things
    // the demo describes.
    for (DemoSight::Thing& thing : things) {
        if (const auto revision = DemoPropertyRevision(DemoSight::PlaceOf(thing.front())->serial)) {
            thing.push_back(*revision);
        }
    }
    return things;
}

void DemoServer::ShowWhatCameIntoSight(Client& client) {
    // The house's reach is set again each time, as it can have changed since the last look. The
    // things are built afresh too, so a dog that walked or an item that was dropped is judged by
    // its present place.
    client.sight.SetReach(DemoHouseSerial, client.house.Reach());
    for (const std::vector<uint8_t>& packet : client.sight.Refresh(client.x, client.y, WorldThings(client))) {
        Send(client, packet);
    }
}

void DemoServer::LockSkill(Client& client, uint16_t skill, uint8_t lock) {
    // The locks are 0, 1 and 2; other values are ignored, as is a skill the player does not have.
    if (lock > 2) {
        return;
    }
    for (SkillEntry& entry : client.skills) {
        // The request counts skills from 0 and the list from 1, so a request for 0 changes the
        // entry with id 1.
        if (entry.id == skill + 1) {
            entry.lock = lock;
            Send(client, SkillListPacket(client.skills));
            return;
        }
    }
}

// Called for each client on every turn and returns at once unless a step is due. An ordered dog
// follows or stays; without an order it walks its round of four steps. Position, order and timing
// belong to the client, so two players see their dogs in different places.
void DemoServer::Wander(Client& client) {
    const auto now = Now();
    if (client.closing || client.playerSerial == 0 || now < client.nextWander ||
        client.dogOrder == DemoDogOrder::Stay) {
        return;
    }
    // Counted from now and not from the time that was due, so a server held up for a while does
    // not let the dog make up for the missed steps in a rush.
    client.nextWander = now + WanderInterval;
    uint8_t direction = 0;
    if (client.dogOrder == DemoDogOrder::Follow) {
        // A following dog keeps beside the player: it steps only when farther than one cell.
        const int dx = client.x - client.dogX, dy = client.y - client.dogY;
        // The larger of the two distances counts, so a diagonal neighbour is beside the player.
        // This also rules out both being 0, for which DirectionToward has no answer.
        if (std::max(std::abs(dx), std::abs(dy)) <= 1) {
            return;
        }
        direction = DirectionToward(dx, dy);
    } else {
        direction = WanderDirections[client.wanderStep];
        client.wanderStep = (client.wanderStep + 1) % std::size(WanderDirections);
    }
    StepToward(direction, client.dogX, client.dogY);
    Log(client, "the dog stands at " + std::to_string(client.dogX - client.x) + "," +
                    std::to_string(client.dogY - client.y) + " from the player");
    const DemoMobile& dog = DemoMobiles().front();
    // A dog that stepped into sight is described whole; one out of sight is not mentioned.
    const bool seen = client.sight.Holds(dog.serial);
    ShowWhatCameIntoSight(client);
    if (seen && client.sight.Holds(dog.serial)) {
        Send(client, MobileMovingPacket({.serial = dog.serial,
                                         .body = dog.body,
                                         .x = static_cast<uint16_t>(client.dogX),
                                         .y = static_cast<uint16_t>(client.dogY),
                                         .direction = direction,
                                         .notoriety = Innocent}));
    }
    // The index is back at 0 after the fourth step, so an unordered dog barks once a round, about
    // every 4 * 2 = 8 seconds.
    if (client.wanderStep == 0 && !client.dogOrder) {
        Send(client, SoundPacket(1, DemoBarkSound, client.dogX, client.dogY, 0));
    }
}

void DemoServer::Walk(Client& client, uint8_t direction, uint8_t sequence) {
    // A step in another direction than the player faces only turns it.
    if ((direction & 7) == (client.direction & 7)) {
        StepToward(direction, client.x, client.y);
        Log(client, "the player stands at " + std::to_string(client.x - StartX) + "," +
                        std::to_string(client.y - StartY) + " from the start");
    }
    client.direction = direction & 7;
    // The step is always granted, and the answer repeats its sequence number so that the client
    // can match the two. It goes out before the things that came into sight.
    Send(client, MakeServerPacket(0x22, {sequence, Innocent}));
    ShowWhatCameIntoSight(client);
}

void DemoServer::EchoSpeech(Client& client, uint8_t type, uint16_t hue, uint16_t font,
                            const std::u16string& text) {
    // A line that starts with an equals sign is also logged, with characters outside ASCII shown
    // as question marks. It is answered like other speech all the same.
    if (text.starts_with(u"=")) {
        std::string command;
        for (const char16_t unit : text) {
            command.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
        }
        Log(client, "staff command " + command);
    }
    for (const std::vector<uint8_t>& answer :
         DemoSpeechAnswers(client.playerSerial, client.character, type, hue, font, text)) {
        Send(client, answer);
    }
}

// The spellbook opens by its serial, and a book by its graphic, provided the player's containers
// hold it. Anything else is silently left alone.
void DemoServer::UseItem(Client& client, uint32_t serial) {
    if (serial == DemoSpellbookSerial) {
        for (const std::vector<uint8_t>& packet : DemoSpellbookOpening()) {
            Send(client, packet);
        }
        return;
    }
    // Every book the player has opens to be read and written in, the backpack's own and those bought.
    if (const std::optional<ContainedItem> item = client.containers.Find(serial);
        item && item->graphic == DemoContainerGraphics::Book) {
        for (const std::vector<uint8_t>& packet : client.books.Open(serial)) {
            Send(client, packet);
        }
    }
}

// Moves the belongings of a leaving character into keptCharacters_, where TakeUpCharacter finds
// them. A playerSerial of 0 means that there is nothing to keep, either because the player never
// entered or because this was done already, so calling it twice does no harm. Place, look, party
// and the dog's order are not kept.
void DemoServer::KeepCharacter(Client& client) {
    if (client.playerSerial == 0) {
        return;
    }
    // Only the account's own characters are kept: a name a client made up when it entered the world
    // would otherwise grow the server's memory with every connection.
    const bool owned = std::any_of(accounts_.begin(), accounts_.end(), [&client](const DemoAccount& account) {
        return account.name == client.account &&
               std::find(account.characters.begin(), account.characters.end(), client.character) !=
                   account.characters.end();
    });
    // Clearing the serial marks the connection as done, and the belongings go when the client is
    // destroyed.
    if (!owned) {
        client.playerSerial = 0;
        return;
    }
    // The open trade and the carried item have to be settled while the containers are still here,
    // because after the moves below the client has nothing left to put them back into. An entry
    // already stored under the key is replaced.
    client.trade.Cancel(client.containers);
    client.containers.PutBackCarried();
    client.house.Leave();
    keptCharacters_.insert_or_assign(CharacterKey(client.account, client.character),
                                     DemoKeptCharacter{std::move(client.containers), std::move(client.trade),
                                                       std::move(client.house), std::move(client.books),
                                                       std::move(client.skills)});
    // What it owned is no longer this connection's to keep again.
    client.playerSerial = 0;
}

// Gives the character what it owned at its last visit. The account and the character's name must
// be set before, as they form the key. For a first visit nothing is found, and the client keeps
// the standard belongings it was made with.
void DemoServer::TakeUpCharacter(Client& client) {
    const std::string key = CharacterKey(client.account, client.character);
    // A player who returns quickly may arrive before the old connection has been swept. Its
    // belongings are stored now so that they can be found below; otherwise this visit would start
    // afresh. That clears the old connection's serial, so CloseFinished will not store it again.
    for (const std::unique_ptr<Client>& other : clients_) {
        if (other.get() != &client && other->closing && other->playerSerial != 0 &&
            CharacterKey(other->account, other->character) == key) {
            KeepCharacter(*other);
        }
    }
    const auto kept = keptCharacters_.find(key);
    if (kept == keptCharacters_.end()) {
        return;
    }
    client.containers = std::move(kept->second.containers);
    client.trade = std::move(kept->second.trade);
    client.house = std::move(kept->second.house);
    client.books = std::move(kept->second.books);
    client.skills = std::move(kept->second.skills);
    // The belongings now live in the client alone. They come back into the map when it leaves.
    keptCharacters_.erase(kept);
}

// Without a log function the line is dropped. The prefix tells the connections apart, as in
// "[login 3] closed", with the number given at the accept.
void DemoServer::Log(const Client& client, const std::string& line) const {
    if (options_.log) {
        options_.log(std::string(client.game ? "[game " : "[login ") + std::to_string(client.number) + "] " +
                     line);
    }
}

// The first account with the name decides, and a later one of the same name is not looked at. Null
// stands for an unknown name as well as for a wrong password, and the callers do not tell them
// apart.
const DemoAccount* DemoServer::FindAccount(const std::string& name, const std::string& password) const {
    for (const DemoAccount& account : accounts_) {
        if (account.name == name) {
            return PasswordMatches(password, account.passwordHash) ? &account : nullptr;
        }
    }
    return nullptr;
}

// The password check shared by the login, the game login and the deletion of a character, so
// failures in any of them count toward the same pauses, by address and account name. Null means no
// match or, during a pause, that the password was not looked at.
const DemoAccount* DemoServer::CheckLogin(const Client& client, const std::string& name,
                                          const std::string& password) {
    const auto now = Now();
    // Asked before the comparison, so a right password is turned away as well while the pause
    // lasts, and an attempt made during the pause is not counted as a further failure.
    if (!guard_.MayTryPassword(client.address, name, now)) {
        Log(client, "wrong passwords for \"" + name + "\" from this address wait: not checked");
        return nullptr;
    }
    const DemoAccount* account = FindAccount(name, password);
    if (account != nullptr) {
        guard_.PasswordMatched(client.address, name);
    } else {
        // The pause runs from the answer, however long the check took.
        guard_.PasswordFailed(client.address, name, Now());
    }
    return account;
}

} // namespace testkit
