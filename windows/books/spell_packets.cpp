// The server's spellbook contents and spell highlights.
#include "net/packet_fields.h"
#include "ui/gump.h"
#include "ui/gump_list.h"
#include "ui/icon_gump.h"
#include "windows/books/spell_table.h"
#include "windows/books/spellbook_gump.h"
#include "windows/books/spellbook_object.h"
#include "windows/server/extended_command_windows.h"
#include "world/object_lookup.h"

#include <vector>

namespace {

constexpr int32_t SpellBitBytes = 8;

} // namespace

// Replaces the whole spell list of one book, then refreshes the open spellbook windows.
PacketStatus HandleSpellbookContents(PacketReader& packet) {
    packet.ReadUInt16();
    const uint32_t serial = packet.ReadUInt32();
    packet.ReadUInt16();
    const int32_t first = packet.ReadUInt16();
    const std::span<const uint8_t> bits = packet.ReadBytes(SpellBitBytes);
    // Checked before the book is looked up, so a short packet changes nothing.
    if (packet.IsBad() || bits.size() != SpellBitBytes) {
        return PacketStatus::Malformed;
    }
    auto* book = dynamic_cast<Spellbook*>(FindObjectBySerial(serial));
    if (book == nullptr) {
        return PacketStatus::Handled;
    }
    std::vector<int32_t> spells;
    for (int32_t i = 0; i < SpellBitBytes; ++i) {
        for (int32_t j = 0; j < 8; ++j) {
            if ((bits[static_cast<size_t>(i)] >> j & 1) != 0) {
                // Bit j of byte i, lowest bit first, stands for id first + 8 * i + j: with first
                // 101, bit 3 of byte 1 is spell 112.
                spells.push_back(first + 8 * i + j);
            }
        }
    }
    book->SetSpellList(spells);
    for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
        if (auto* window = gump_cast<SpellbookGump>(gump)) {
            // Runs before RenderPage because it may move the left page, which RenderPage then
            // draws.
            window->ShowLastSpellCircle();
            window->RenderPage();
        }
    }
    return PacketStatus::Handled;
}

PacketStatus HandleSpellIconToggle(PacketReader& packet) {
    const uint16_t spell = packet.ReadUInt16();
    const uint8_t flag = packet.ReadByte();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    SetSpellIconFlag(spell, flag != 0);
    // The highlight belongs to the spell and not to one book, so each spellbook window is drawn
    // again, but only the icons of this spell.
    for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
        if (auto* window = gump_cast<SpellbookGump>(gump)) {
            window->RenderPage();
        } else if (auto* icon = gump_cast<SpellIconGump>(gump); icon != nullptr && icon->Spell() == spell) {
            icon->RefreshArt();
        }
    }
    return PacketStatus::Handled;
}
