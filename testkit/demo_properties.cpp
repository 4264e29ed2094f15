/*
 * Describes the demo world's things to a client and answers its context menus. On arrival the
 * client gets revision notices; it then asks for lists by serial, which are built from the
 * Descriptions table or, for the player, from the character's name. A pile's title and revision
 * both come from the amount the caller looks up, so notices and lists need the same lookup to
 * agree. A menu choice is read by two separate functions, one for the text to show and one for the
 * order the dog obeys. No state is kept here between calls.
 */
#include "testkit/demo_properties.h"

#include "testkit/demo_vendor.h"
#include "testkit/server_protocol.h"
#include "testkit/world_packets.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>

namespace testkit {

namespace {

constexpr uint32_t ItemBit = 0x40000000u;
constexpr uint32_t DogSerial = 0x2001;
constexpr uint32_t Revision = 1;
constexpr uint16_t ListKind = 1;
constexpr uint16_t MenuCommand = 0x14;
constexpr uint16_t MenuRequest = 0x13;
constexpr uint16_t MenuChoice = 0x15;
constexpr uint16_t PropertyRequest = 0x10;
constexpr uint16_t SystemHue = 0x03B2;

// The arguments are a view and own nothing. In the table they point at literals; text built at run
// time must live until PropertyList has copied it into the payload.
struct Line {
    uint32_t textId;
    std::u16string_view arguments;
};

struct Description {
    uint32_t serial;
    std::array<Line, 3> lines;
    // Only the first count of the three slots are sent; the others are zero-filled.
    size_t count;
    // A pile's name for more than one: its title then counts the pile.
    std::u16string_view pileName = {};
};

// What each described thing says: its title first, then its property lines.
constexpr Description Descriptions[] = {
    {ItemBit | 0x1001, {{{DemoPlainLineText, u"torch"}, {DemoNamedValueText, u"Burning\t8 hours left"}}}, 2},
    {ItemBit | 0x1003,
     {{{DemoStackTitleText, u"120\tgold coins"}, {DemoNamedValueText, u"Weight\t1 stone"}}},
     2},
    {ItemBit | 0x1004, {{{DemoPlainLineText, u"oak tree"}}}, 1},
    {ItemBit | 0x1005, {{{DemoPlainLineText, u"oak tree"}}}, 1},
    {ItemBit | 0x1006, {{{DemoPlainLineText, u"stone wall"}, {DemoNoteLineText, u"Built by the town"}}}, 2},
    {ItemBit | 0x1011,
     {{{DemoPlainLineText, u"healing potion"},
       {DemoNoteLineText, u"Heals 10 hit points"},
       {DemoNamedValueText, u"Weight\t1 stone"}}},
     3,
     u"healing potions"},
    {ItemBit | 0x1012, {{{DemoPlainLineText, u"spellbook"}, {DemoNamedValueText, u"Spells\t7"}}}, 2},
    {ItemBit | 0x1013, {{{DemoPlainLineText, u"blank book"}, {DemoNoteLineText, u"Write in it"}}}, 2},
    {DogSerial, {{{DemoPlainLineText, u"a dog"}, {DemoNoteLineText, u"Loyal"}}}, 2},
    {0x2002, {{{DemoPlainLineText, u"a horse"}}}, 1},
    {0x2003, {{{DemoPlainLineText, u"Mira the villager"}, {DemoNoteLineText, u"Friendly"}}}, 2},
    {0x2004, {{{DemoPlainLineText, u"a town guard"}, {DemoNamedValueText, u"Armour\tchain mail"}}}, 2},
    {DemoVendorSerial,
     {{{DemoPlainLineText, u"Tobin the provisioner"}, {DemoNoteLineText, u"Buys and sells"}}},
     2},
};

struct MenuEntry {
    uint16_t tag;
    uint16_t text;
    // Null when no system line is to be sent for the entry.
    const char16_t* answer;
};
constexpr uint16_t FollowTag = 1;
constexpr uint16_t StayTag = 2;
constexpr MenuEntry DogMenu[] = {
    {FollowTag, DemoFollowText, u"The dog follows you."},
    {StayTag, DemoStayText, u"The dog stays where it is."},
};
// The vendor answers its own entries with its shop windows.
constexpr MenuEntry VendorMenu[] = {
    {1, DemoBuyText, nullptr},
    {2, DemoSellText, nullptr},
};

void PushU16(std::vector<uint8_t>& bytes, uint32_t value) {
    bytes.push_back(static_cast<uint8_t>(value >> 8));
    bytes.push_back(static_cast<uint8_t>(value));
}

void PushU32(std::vector<uint8_t>& bytes, uint32_t value) {
    PushU16(bytes, value >> 16);
    PushU16(bytes, value);
}

uint32_t ReadU32At(const std::vector<uint8_t>& packet, size_t at) {
    // A packet too short for the field gives 0 instead of being read past its end.
    if (at + 4 > packet.size()) {
        return 0;
    }
    return static_cast<uint32_t>(packet[at]) << 24 | static_cast<uint32_t>(packet[at + 1]) << 16 |
           static_cast<uint32_t>(packet[at + 2]) << 8 | packet[at + 3];
}

uint16_t ReadU16At(const std::vector<uint8_t>& packet, size_t at) {
    return at + 2 <= packet.size() ? static_cast<uint16_t>(packet[at] << 8 | packet[at + 1]) : 0;
}

bool IsExtended(const std::vector<uint8_t>& packet, uint16_t subcommand) {
    // Bytes 1 and 2 hold the packet's length, so the subcommand stands at 3 and its own fields
    // start at 5.
    return packet.size() >= 5 && packet[0] == 0xBF && ReadU16At(packet, 3) == subcommand;
}

const Description* DescriptionOf(uint32_t serial) {
    const auto found = std::find_if(std::begin(Descriptions), std::end(Descriptions),
                                    [serial](const Description& each) { return each.serial == serial; });
    return found != std::end(Descriptions) ? found : nullptr;
}

// A pile's list changes with its amount, and so does its revision.
uint32_t RevisionOf(const Description& description, uint16_t amount) {
    // A pile of 5 has revision 6, and once it shrinks to 4 it has revision 5, so the client can
    // tell that its stored list is out of date.
    return description.pileName.empty() ? Revision : Revision + amount;
}

// Arguments travel as little-endian UTF-16 without a terminator.
std::vector<uint8_t> PropertyList(uint32_t serial, std::span<const Line> lines, uint32_t revision) {
    std::vector<uint8_t> payload;
    PushU16(payload, ListKind);
    PushU32(payload, serial);
    payload.push_back(0);
    payload.push_back(0);
    PushU32(payload, revision);
    for (const Line& line : lines) {
        PushU32(payload, line.textId);
        // The length counts bytes, two for a UTF-16 unit: "torch" is sent with a length of 10.
        PushU16(payload, static_cast<uint32_t>(line.arguments.size() * 2));
        for (const char16_t unit : line.arguments) {
            payload.push_back(static_cast<uint8_t>(unit));
            payload.push_back(static_cast<uint8_t>(unit >> 8));
        }
    }
    // A text id of 0 ends the list.
    PushU32(payload, 0);
    return MakeServerPacket(0xD6, payload);
}

std::vector<uint8_t> PropertyList(const Description& description, uint16_t amount) {
    // A copy, because the table is constant and the title line may be replaced.
    std::array<Line, 3> lines = description.lines;
    std::u16string title;
    // For an amount of 5 the title's arguments become the count, a tab and "healing potions",
    // shown through a text that puts a number before a name. The string is declared outside this
    // block because lines[0] only views it, and the view must hold until the list is built.
    if (!description.pileName.empty() && amount > 1) {
        const std::string count = std::to_string(amount);
        title.assign(count.begin(), count.end());
        title.append(u"\t").append(description.pileName);
        lines[0] = {DemoStackTitleText, title};
    }
    return PropertyList(description.serial, std::span<const Line>(lines.data(), description.count),
                        RevisionOf(description, amount));
}

// The player's own list: the character's name, then what the demo world calls a visitor.
std::vector<uint8_t> PlayerPropertyList(const DemoDescribedPlayer& player) {
    const std::u16string name(player.name.begin(), player.name.end());
    const Line lines[] = {{DemoPlainLineText, name}, {DemoNoteLineText, u"Visitor to the demo world"}};
    return PropertyList(player.serial, lines, Revision);
}

std::vector<uint8_t> RevisionNotice(uint32_t serial, uint32_t revision = Revision) {
    std::vector<uint8_t> payload;
    PushU32(payload, serial);
    PushU32(payload, revision);
    return MakeServerPacket(0xDC, payload);
}

std::vector<uint8_t> SystemLine(std::u16string_view text) {
    std::vector<uint8_t> payload;
    PushU32(payload, 0xFFFFFFFFu);
    PushU16(payload, 0xFFFF);
    payload.push_back(0);
    PushU16(payload, SystemHue);
    PushU16(payload, 3);
    // The explicit length keeps the zero after "enu", which a view of the plain literal would
    // leave out.
    for (const char letter : std::string_view("enu\0", 4)) {
        payload.push_back(static_cast<uint8_t>(letter));
    }
    for (const char letter : std::string_view("System")) {
        payload.push_back(static_cast<uint8_t>(letter));
    }
    // The name field is 30 bytes wide and "System" fills 6 of them, so 24 zeros follow. The text
    // after it is big-endian, unlike the arguments of a property list.
    payload.resize(payload.size() + 30 - 6, 0);
    for (const char16_t unit : text) {
        PushU16(payload, unit);
    }
    PushU16(payload, 0);
    return MakeServerPacket(0xAE, payload);
}

std::vector<MenuEntry> MenuOf(uint32_t serial) {
    if (serial == DogSerial) {
        return {std::begin(DogMenu), std::end(DogMenu)};
    }
    if (serial == DemoVendorSerial) {
        return {std::begin(VendorMenu), std::end(VendorMenu)};
    }
    return {};
}

} // namespace

std::vector<std::vector<uint8_t>> DemoPropertyRevisions(const DemoDescribedPlayer& player,
                                                        const DemoAmounts& amountOf) {
    std::vector<std::vector<uint8_t>> notices;
    for (const Description& description : Descriptions) {
        // Without a lookup the amount counts as 0, which leaves a pile at the base revision.
        notices.push_back(RevisionNotice(
            description.serial, RevisionOf(description, amountOf ? amountOf(description.serial) : 0)));
    }
    if (player.serial != 0) {
        notices.push_back(RevisionNotice(player.serial));
    }
    return notices;
}

std::optional<std::vector<uint8_t>> DemoPropertyRevision(uint32_t serial) {
    return DescriptionOf(serial) != nullptr ? std::optional(RevisionNotice(serial)) : std::nullopt;
}

std::vector<std::vector<uint8_t>> DemoPileRevisions(const DemoAmounts& amountOf) {
    std::vector<std::vector<uint8_t>> notices;
    // The lookup must be set here: calling an empty std::function throws.
    for (const Description& description : Descriptions) {
        if (!description.pileName.empty()) {
            notices.push_back(
                RevisionNotice(description.serial, RevisionOf(description, amountOf(description.serial))));
        }
    }
    return notices;
}

std::vector<std::vector<uint8_t>> DemoPropertyAnswers(const std::vector<uint8_t>& packet,
                                                      const DemoDescribedPlayer& player,
                                                      const DemoAmounts& amountOf) {
    std::vector<uint32_t> serials;
    if (!packet.empty() && packet[0] == 0xD6) {
        // The serials follow a three-byte header, four bytes each, and a leftover of fewer than
        // four bytes is ignored. A request of 11 bytes names two things, at 3 and at 7, and their
        // lists come back in that order.
        for (size_t at = 3; at + 4 <= packet.size(); at += 4) {
            serials.push_back(ReadU32At(packet, at));
        }
    } else if (IsExtended(packet, PropertyRequest)) {
        serials.push_back(ReadU32At(packet, 5));
    }
    std::vector<std::vector<uint8_t>> lists;
    for (const uint32_t serial : serials) {
        // The table goes first, then the player. Serial 0 must not match the player, since a
        // request cut short reads as 0 and a player who is not in the world has serial 0 too.
        if (const Description* description = DescriptionOf(serial)) {
            lists.push_back(PropertyList(*description, amountOf ? amountOf(serial) : 0));
        } else if (serial == player.serial && serial != 0) {
            lists.push_back(PlayerPropertyList(player));
        }
    }
    return lists;
}

std::vector<std::vector<uint8_t>> DemoContextMenuAnswers(const std::vector<uint8_t>& packet) {
    if (IsExtended(packet, MenuRequest)) {
        const uint32_t serial = ReadU32At(packet, 5);
        const std::vector<MenuEntry> entries = MenuOf(serial);
        if (entries.empty()) {
            return {};
        }
        std::vector<uint8_t> fields;
        PushU16(fields, 1);
        PushU32(fields, serial);
        fields.push_back(static_cast<uint8_t>(entries.size()));
        // An entry takes six bytes: its tag, its text number and a zero word. The tag is what the
        // client sends back when the entry is chosen.
        for (const MenuEntry& entry : entries) {
            PushU16(fields, entry.tag);
            PushU16(fields, entry.text);
            PushU16(fields, 0);
        }
        return {ExtendedPacket(MenuCommand, fields)};
    }
    if (IsExtended(packet, MenuChoice)) {
        const uint32_t serial = ReadU32At(packet, 5);
        // The choice carries the serial at 5 and the tag at 9. The vendor's tags 1 and 2 equal the
        // dog's, so the serial has to pick the menu before the tag means anything.
        const uint16_t tag = ReadU16At(packet, 9);
        for (const MenuEntry& entry : MenuOf(serial)) {
            if (entry.tag == tag && entry.answer != nullptr) {
                return {SystemLine(entry.answer)};
            }
        }
    }
    return {};
}

std::optional<DemoDogOrder> DemoDogOrderOf(const std::vector<uint8_t>& packet) {
    // The serial check keeps the vendor's entries, which use the tags 1 and 2 as well, from moving
    // the dog. A packet that ends before the tag reads as 0 and gives no order.
    if (!IsExtended(packet, MenuChoice) || ReadU32At(packet, 5) != DogSerial) {
        return std::nullopt;
    }
    switch (ReadU16At(packet, 9)) {
    case FollowTag:
        return DemoDogOrder::Follow;
    case StayTag:
        return DemoDogOrder::Stay;
    default:
        return std::nullopt;
    }
}

} // namespace testkit
