/*
 * Checks the spell table, the spellbooks and the packets that fill them, cast from them or toggle
 * spell icons. Book contents come in two forms: a list sent as bits, or child items whose amount
 * is the spell number. The account's flag 0x20 chooses between them and also chooses the form of
 * the cast packet. The fixture turns that flag on and tests of the older form clear it themselves.
 * Several checks go through the hooks that the world and the desktop call, so the installation of
 * those hooks is covered too.
 */
#include "core/call_hook.h"
#include "net/packet_fields.h"
#include "resources/account_features.h"
#include "settings/preferences.h"
#include "tests/windows/book_window_fixture.h"
#include "ui/icon_gump.h"
#include "ui/icon_sources.h"
#include "windows/books/spell_hooks_install.h"
#include "windows/books/spell_table.h"
#include "windows/books/spellbook_object.h"
#include "windows/desktop/game_window_settings.h"
#include "windows/server/extended_command_windows.h"
#include "world/dynamic_object.h"
#include "world/game_window_requests.h"
#include "world/object_updates.h"

#include <string>
#include <vector>

namespace {

// Registers the spells and installs their hooks before each test. TearDown clears the flag and the
// edit server address, since both are shared and would change the packet form in later tests.
class Spells : public windowstest::BookWindowFixture {
  protected:
    void SetUp() override {
        BookWindowFixture::SetUp();
        RegisterSpells();
        InstallSpellHooks();
        AccountFeatures::SetCharacterListFlags(0x20);
    }
    void TearDown() override {
        AccountFeatures::SetCharacterListFlags(0);
        ThePreferenceState().editServerAddress = 0;
        BookWindowFixture::TearDown();
    }
    // An extended command 0xBF carrying the sub-command and its fields, read as the dispatcher hands it on.
    static std::vector<uint8_t> Extended(uint16_t subcommand, std::vector<uint8_t> fields) {
        // The length bytes start as 0 and are written last, because they count the whole packet,
        // header included. All numbers go out with the high byte first.
        std::vector<uint8_t> packet{0xBF, 0, 0, static_cast<uint8_t>(subcommand >> 8),
                                    static_cast<uint8_t>(subcommand)};
        packet.insert(packet.end(), fields.begin(), fields.end());
        packet[1] = static_cast<uint8_t>(packet.size() >> 8);
        packet[2] = static_cast<uint8_t>(packet.size());
        return packet;
    }
    // Builds a contents packet and hands it straight to the handler: the book's serial, the first
    // spell number, and then one bit for each spell from that number on. The handler needs eight
    // bytes of bits; tests pass fewer to cut the packet short.
    static PacketStatus Contents(uint32_t serial, uint16_t first, std::vector<uint8_t> bits) {
        std::vector<uint8_t> fields{0,
                                    1,
                                    static_cast<uint8_t>(serial >> 24),
                                    static_cast<uint8_t>(serial >> 16),
                                    static_cast<uint8_t>(serial >> 8),
                                    static_cast<uint8_t>(serial),
                                    0x0E,
                                    0xFB,
                                    static_cast<uint8_t>(first >> 8),
                                    static_cast<uint8_t>(first)};
        fields.insert(fields.end(), bits.begin(), bits.end());
        const std::vector<uint8_t> packet = Extended(0x1B, fields);
        PacketReader reader(packet, 2);
        return HandleSpellbookContents(reader);
    }
    // Reads the book through the count and index functions, so it returns whichever form, list or
    // child items, is in force.
    static std::vector<int32_t> SpellsOf(const DynamicObject* book) {
        std::vector<int32_t> spells;
        for (int n = 0; n < SpellbookSpellCount(book); ++n) {
            spells.push_back(SpellbookSpellId(book, n));
        }
        return spells;
    }
};

TEST_F(Spells, TheTableAnswersEveryLookupBySchool) {
    // The numbers have gaps between schools: 1 to 64, 101 to 116, 201 to 210, 401 to 406 and 501
    // to 508, together 104. Index 64 therefore gives 101, and an index outside the table gives -1.
    EXPECT_EQ(GetSpellCount(), 104);
    EXPECT_EQ(GetSpellIdByIndex(0), 1);
    EXPECT_EQ(GetSpellIdByIndex(64), 101);
    EXPECT_EQ(GetSpellIdByIndex(103), 508);
    EXPECT_EQ(GetSpellIdByIndex(104), -1);
    EXPECT_EQ(GetSpellIdByIndex(-1), -1);

    struct Case {
        int id, school, circle, mana, minSkill, tithing, page, icon, nameCliloc, tooltip;
    };
    // The rows take both ends of the number ranges and the numbers just outside them. An unknown
    // number has school 255, circle 1 and zeros, yet still a tooltip, counted on from 1061289: 65
    // gives 1061354. In schools 5 and 6 the icon art is 32 above the page art.
    const Case cases[] = {
        {0, 255, 1, 0, 0, 0, 0, 0, 0, 1061289},
        {1, 1, 1, 4, 0, 0, 2240, 2240, 3002011, 1061290},
        {9, 1, 2, 6, 0, 0, 2248, 2248, 3002019, 1061298},
        {64, 1, 8, 50, 0, 0, 2303, 2303, 3002074, 1061353},
        {65, 255, 1, 0, 0, 0, 0, 0, 0, 1061354},
        {101, 2, 1, 23, 40, 0, 20480, 20480, 1060509, 1061390},
        {104, 2, 1, 7, 0, 0, 20483, 20483, 1060512, 1061393},
        {116, 2, 2, 17, 20, 0, 20495, 20495, 1060524, 1061405},
        {117, 255, 1, 0, 0, 0, 0, 0, 0, 1061406},
        {201, 3, 1, 10, 5, 10, 20736, 20736, 1060585, 1061490},
        {202, 3, 1, 10, 0, 10, 20737, 20737, 1060586, 1061491},
        {208, 3, 2, 20, 65, 30, 20743, 20743, 1060592, 1061497},
        {210, 3, 2, 10, 15, 15, 20745, 20745, 1060594, 1061499},
        {401, 5, 1, 0, 25, 0, 21504, 21536, 1060595, 1063263},
        {406, 5, 2, 10, 70, 0, 21509, 21541, 1060600, 1063268},
        {501, 6, 1, 20, 60, 0, 21248, 21280, 1060610, 1063279},
        {503, 6, 1, 0, 0, 0, 21250, 21282, 1060612, 1063281},
        {508, 6, 2, 10, 40, 0, 21255, 21287, 1060617, 1063286},
        {509, 255, 1, 0, 0, 0, 0, 0, 0, 1061798},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(GetSpellSchool(c.id), c.school);
        EXPECT_EQ(GetSpellCircle(c.id), c.circle);
        EXPECT_EQ(GetSpellManaCost(c.id), c.mana);
        EXPECT_EQ(GetSpellMinSkill(c.id), c.minSkill);
        EXPECT_EQ(GetSpellTithingCost(c.id), c.tithing);
        EXPECT_EQ(GetSpellPageIconGumpId(c.id), c.page);
        EXPECT_EQ(GetSpellIconGumpId(c.id), c.icon);
        EXPECT_EQ(GetSpellNameCliloc(c.id), c.nameCliloc);
        EXPECT_EQ(GetSpellTooltipCliloc(c.id), c.tooltip);
        const bool known = c.school != 255;
        EXPECT_EQ(std::string(GetSpellName(c.id)) == "Bad Spell", !known);
        EXPECT_EQ(std::string(GetSpellWords(c.id)) == "Bad Spell", !known);
        EXPECT_EQ(std::string(GetSpellReagents(c.id)) == "Bad Spell", !known);
    }
}

TEST_F(Spells, EverySpellHasANameAndTheSchoolsTheirTexts) {
    for (int n = 0; n < GetSpellCount(); ++n) {
        const int id = GetSpellIdByIndex(n);
        SCOPED_TRACE(id);
        const int school = GetSpellSchool(id);
        EXPECT_NE(std::string(GetSpellName(id)), "");
        // The texts thin out by school: reagents exist for schools 1 and 2, words also for school
        // 3, and schools 5 and 6 have neither.
        EXPECT_EQ(std::string(GetSpellReagents(id)).empty(), school >= 3);
        EXPECT_EQ(std::string(GetSpellWords(id)).empty(), school >= 5);
        // The first school has eight spells to a circle, so spell 9 gives (9 - 1) / 8 + 1 = 2. The
        // rule is applied only to numbers below 100.
        EXPECT_EQ(GetSpellCircle(id), id < 100 ? (id - 1) / 8 + 1 : GetSpellCircle(id));
    }
}

TEST_F(Spells, BookKindsOfGraphicsAndTheirIndexPages) {
    // Several graphics can share a kind, there is no kind 4, and a graphic that is no book gives
    // 0.
    const std::pair<uint16_t, int32_t> kinds[] = {{3643, 1}, {3834, 1}, {8787, 2}, {8786, 3},
                                                  {9100, 5}, {9120, 6}, {3642, 0}, {0, 0}};
    for (const auto& [graphic, kind] : kinds) {
        EXPECT_EQ(SpellbookKindOfGraphic(graphic), kind) << graphic;
        EXPECT_EQ(CallHook(&GameWindowRequests::spellbookType, graphic), kind)
            << "through the world's hook, " << graphic;
    }
    EXPECT_EQ(SpellbookIndexPages(1), 8);
    EXPECT_EQ(SpellbookIndexPages(6), 2);
}

TEST_F(Spells, RequestsForABookSendTheSchoolsCommandText) {
    // The digit sent is not the kind itself: as kind 4 does not exist, kinds 5 and 6 send '4' and
    // '5'. The kinds without a book, tried below, must send nothing.
    const std::pair<int, char> kinds[] = {{1, '1'}, {2, '2'}, {3, '3'}, {5, '4'}, {6, '5'}};
    for (const auto& [kind, letter] : kinds) {
        ClearSent();
        RequestSpellbook(kind);
        EXPECT_EQ(Sent(), (std::vector<uint8_t>{0x12, 0, 6, 67, static_cast<uint8_t>(letter), 0})) << kind;
    }
    for (int kind : {0, 4, 7}) {
        ClearSent();
        RequestSpellbook(kind);
        EXPECT_TRUE(Sent().empty()) << kind;
    }
}

TEST_F(Spells, CastingGoesOutInTheBooksSchemeAndRemembersOnRequest) {
    // The last argument says whether the spell is remembered. 0x1F5 is spell 501 and fills the
    // last two bytes of the extended command.
    CastSpell(0x1F5, nullptr, 0);
    EXPECT_EQ(Sent(), (std::vector<uint8_t>{0xBF, 0, 9, 0, 0x1C, 0, 2, 0x01, 0xF5}));
    EXPECT_EQ(LastSpellId(), -1) << "a macro cast is not remembered";
    CastSpell(9999, nullptr, 1);
    EXPECT_EQ(LastSpellId(), 9999) << "nothing checks the id";

    // Without the flag the cast goes out as text: the spell number in decimal digits with a
    // closing zero.
    AccountFeatures::SetCharacterListFlags(0);
    ClearSent();
    CastSpell(42, nullptr, 1);
    EXPECT_EQ(Sent(), (std::vector<uint8_t>{0x12, 0, 7, 86, '4', '2', 0}));
    EXPECT_EQ(LastSpellId(), 42);

    // The flag is still off here, so the return to the extended command comes from the edit server
    // address alone.
    ThePreferenceState().editServerAddress = 0x7F000001;
    ClearSent();
    CastSpell(7, nullptr, 0);
    EXPECT_EQ(Sent(), (std::vector<uint8_t>{0xBF, 0, 9, 0, 0x1C, 0, 2, 0, 7})) << "an edit server uses lists";
}

TEST_F(Spells, TheContentsPacketFillsTheBooksListFromItsBits) {
    DynamicObject* made = CreateObjectByGraphic(0x40000100, 9100, 0);
    ASSERT_NE(dynamic_cast<Spellbook*>(made), nullptr) << "the world makes spellbooks of book graphics";
    EXPECT_TRUE(made->IsSpellbook());

    // Bits count from the lowest of the first byte. 0x81 sets bits 0 and 7, giving 101 and 108,
    // and 0x01 in the second byte is bit 8, giving 109.
    EXPECT_EQ(Contents(0x40000100, 101, {0x81, 0x01, 0, 0, 0, 0, 0, 0}), PacketStatus::Handled);
    EXPECT_EQ(SpellsOf(made), (std::vector<int32_t>{101, 108, 109}));
    // The highest bit of the eighth byte is bit 63, so with a first spell of 1 it means spell 64.
    EXPECT_EQ(Contents(0x40000100, 1, {0, 0, 0, 0, 0, 0, 0, 0x80}), PacketStatus::Handled);
    EXPECT_EQ(SpellsOf(made), (std::vector<int32_t>{64})) << "each packet replaces the list";
    EXPECT_EQ(Contents(0x40000100, 0xFFF0, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}),
              PacketStatus::Handled);
    EXPECT_EQ(SpellbookSpellCount(made), 64);
    // 0xFFF0 + 63 is 65583, which no longer fits in 16 bits; the list must not wrap it round to a
    // small number.
    EXPECT_EQ(SpellbookSpellId(made, 63), 0xFFF0 + 63) << "ids past u16 are kept as they add up";
    EXPECT_EQ(SpellbookSpellId(made, -1), -1);
    EXPECT_EQ(SpellbookSpellId(made, 64), -1);
}

TEST_F(Spells, ContentsForNoBookOrCutShortChangeNothing) {
    auto* book = static_cast<Spellbook*>(CreateObjectByGraphic(0x40000100, 3834, 0));
    book->SetSpellList(std::vector<int32_t>{5});
    auto* bag = new Container(0x40000101, 0x0E75, 0, true);

    // An unknown serial and a container that is no book are both well-formed packets, so they
    // count as handled and are ignored.
    EXPECT_EQ(Contents(0x40000999, 1, {0xFF, 0, 0, 0, 0, 0, 0, 0}), PacketStatus::Handled);
    EXPECT_EQ(Contents(0x40000101, 1, {0xFF, 0, 0, 0, 0, 0, 0, 0}), PacketStatus::Handled);
    EXPECT_EQ(SpellbookSpellCount(bag), 0) << "a plain container holds no spells";
    // The bits present are all set, so a handler that stored part of a short packet would change
    // the book's list from {5}.
    for (size_t length : {0u, 1u, 7u}) {
        EXPECT_EQ(Contents(0x40000100, 1, std::vector<uint8_t>(length, 0xFF)), PacketStatus::Malformed)
            << length;
    }
    EXPECT_EQ(SpellsOf(book), (std::vector<int32_t>{5}));
}

TEST_F(Spells, WithoutSpellListsABooksSpellsAreItsChildItems) {
    AccountFeatures::SetCharacterListFlags(0);
    auto* book = static_cast<Spellbook*>(CreateObjectByGraphic(0x40000100, 3834, 0));
    // The stored list is a decoy: with the flag off it must be ignored in favour of the child
    // items.
    book->SetSpellList(std::vector<int32_t>{1, 2, 3, 4});
    for (uint16_t spell : {30, 12, 7}) {
        DynamicObject* scroll = NewDynamicObject(0x40000200 + spell, 0x1F2D, 0);
        // The child's amount carries the spell number. The scrolls go in as 30, 12, 7 and are read
        // back as 7, 12, 30.
        scroll->amount = spell;
        Container::InsertChild(scroll, book, 0, 0, 0);
    }
    EXPECT_EQ(SpellsOf(book), (std::vector<int32_t>{7, 12, 30})) << "children keep the book's order";
    // Three children end at index 2. The decoy list has a fourth entry, so -1 also shows that it
    // is not consulted.
    EXPECT_EQ(SpellbookSpellId(book, 3), -1);
}

TEST_F(Spells, TogglesStoreAFlagAndRedrawTheIconsOfTheirSpell) {
    EXPECT_FALSE(GetSpellIconFlag(12)) << "never toggled";
    // Flags other than 0 count as on. The order matters, as the last value leaves spell 12
    // switched on for the hook check at the end.
    for (const auto& [flag, stored] : {std::pair<uint8_t, bool>{2, true}, {0, false}, {1, true}}) {
        const std::vector<uint8_t> packet = Extended(0x25, {0, 12, flag});
        PacketReader reader(packet, 2);
        EXPECT_EQ(HandleSpellIconToggle(reader), PacketStatus::Handled);
        EXPECT_EQ(GetSpellIconFlag(12), stored) << int(flag);
    }
    // The flag byte is left out, so the packet must be refused without touching spell 13.
    const std::vector<uint8_t> shortPacket = Extended(0x25, {0, 13});
    PacketReader reader(shortPacket, 2);
    EXPECT_EQ(HandleSpellIconToggle(reader), PacketStatus::Malformed);
    EXPECT_FALSE(GetSpellIconFlag(13));
    EXPECT_TRUE(CallHook(&IconSources::spellIconFlag, 12)) << "the desktop's icons read the same flags";
    // The hook returns the icon art, 21536, not the page art 21504. For an unknown spell it
    // answers -1, where GetSpellIconGumpId gives 0.
    EXPECT_EQ(CallHookOr(-1, &IconSources::spellIconArt, 401), 21536);
    EXPECT_EQ(CallHookOr(-1, &IconSources::spellIconArt, 0), -1);
}

} // namespace
