/*
 * Answers questions about spells by id and sends the requests to cast them or open their books.
 * RegisterSpells copies the printed texts into a map held in a context object, and the name,
 * reagent, word, count and index lookups depend on it having run. School, circle, cost, art and
 * string lookups work from constant tables and need no registration. Highlights and the last casts
 * live in a second context object, which casting, flagging and resetting change.
 */
#include "windows/books/spell_table.h"

#include "core/hook_tables.h"
#include "net/builders/text_builders.h"
#include "net/connection_registry.h"
#include "net/packet_fields.h"
#include "resources/account_features.h"
#include "settings/preferences.h"
#include "windows/books/spell_texts.h"
#include "windows/books/spellbook_object.h"

#include <array>
#include <iterator>
#include <map>
#include <string>

namespace {

constexpr const char* BadSpell = "Bad Spell";
constexpr uint8_t CastCommand = 86;
constexpr uint8_t OpenBookCommand = 67;
constexpr uint16_t CastSubcommand = 0x1C;
constexpr uint16_t CastFromList = 2;
constexpr uint32_t SpellListFlag = 0x20;

// The pointers are borrowed from the constant text tables, whose literals last as long as the
// process, so entries can be copied freely and nothing is released.
struct SpellInfo {
    int32_t id;
    const char* name;
    const char* reagents;
    const char* words;
};

// The spells start-up registered; a fresh process state has none.
struct RegisteredSpells {
    // An ordered map, because GetSpellIdByIndex promises ascending ids.
    std::map<int32_t, SpellInfo> byId;
};

std::map<int32_t, SpellInfo>& SpellTable() {
    return ContextObject<RegisteredSpells>().byId;
}

// What play has done with the spells: the icons flagged, the spell cast last.
struct SpellState {
    std::map<uint16_t, uint8_t> iconFlags;
    // Set only by casts that ask to be remembered, while lastSpellCast follows each cast. The
    // spellbook opens at this one.
    int32_t lastCastSpell = -1;
    int32_t lastSpellCast = -1;
};

std::map<uint16_t, uint8_t>& SpellIconFlags() {
    return ContextObject<SpellState>().iconFlags;
}

int32_t& LastCastSpell() {
    return ContextObject<SpellState>().lastCastSpell;
}

// One run of consecutive ids, from first to first + count - 1, cut into circles of perCircle
// spells. The offsets are added to the full spell id and not to its position in the school, so
// changing first also shifts the art and strings.
struct School {
    int32_t number, first, count, perCircle;
    int32_t pageArtOffset, iconArtShift, nameClilocOffset, tooltipClilocOffset;
};

constexpr std::array<School, 5> Schools{{
    {1, 1, 64, 8, 2239, 0, 3002010, 1061289},
    {2, 101, 16, 8, 20379, 0, 1060408, 1061289},
    {3, 201, 10, 5, 20535, 0, 1060384, 1061289},
    {5, 401, 6, 3, 21103, 32, 1060194, 1062862},
    {6, 501, 8, 4, 20747, 32, 1060109, 1062778},
}};

// The ranges do not overlap, so the first match is the only one. Ids in the gaps, such as 65 to
// 100, give null.
const School* SchoolOf(int32_t spellId) {
    for (const School& school : Schools) {
        if (spellId >= school.first && spellId < school.first + school.count) {
            return &school;
        }
    }
    return nullptr;
}

struct SpellCosts {
    int32_t mana, minSkill, tithing;
};

// The spells outside the first school, which carry costs of their own; the first school's mana goes by
// circle and it needs no skill or tithing.
SpellCosts CostsOf(int32_t spellId) {
    static constexpr std::array<int32_t, 8> SorceryMana{4, 6, 9, 11, 14, 20, 40, 50};
    static const std::map<int32_t, SpellCosts> Others{
        {101, {23, 40, 0}},  {102, {13, 20, 0}},  {103, {11, 20, 0}},  {104, {7, 0, 0}},
        {105, {11, 20, 0}},  {106, {11, 40, 0}},  {107, {23, 70, 0}},  {108, {17, 30, 0}},
        {109, {5, 20, 0}},   {110, {17, 50, 0}},  {111, {29, 65, 0}},  {112, {17, 30, 0}},
        {113, {23, 99, 0}},  {114, {41, 80, 0}},  {115, {23, 60, 0}},  {116, {17, 20, 0}},
        {201, {10, 5, 10}},  {202, {10, 0, 10}},  {203, {10, 15, 10}}, {204, {10, 35, 10}},
        {205, {15, 25, 10}}, {206, {20, 45, 10}}, {207, {10, 55, 10}}, {208, {20, 65, 30}},
        {209, {20, 5, 10}},  {210, {10, 15, 15}}, {401, {0, 25, 0}},   {402, {10, 25, 0}},
        {403, {10, 60, 0}},  {404, {5, 40, 0}},   {405, {5, 50, 0}},   {406, {10, 70, 0}},
        {501, {20, 60, 0}},  {502, {30, 85, 0}},  {503, {0, 0, 0}},    {504, {25, 80, 0}},
        {505, {20, 30, 0}},  {506, {30, 20, 0}},  {507, {15, 50, 0}},  {508, {10, 40, 0}},
    };
    if (spellId >= 1 && spellId <= 64) {
        // Eight spells share a circle and its mana: spell 20 gives (20 - 1) / 8 = 2, so it costs
        // 9.
        return {SorceryMana[static_cast<size_t>((spellId - 1) / 8)], 0, 0};
    }
    const auto found = Others.find(spellId);
    return found != Others.end() ? found->second : SpellCosts{0, 0, 0};
}

const SpellInfo* FindSpell(int32_t spellId) {
    const auto found = SpellTable().find(spellId);
    return found != SpellTable().end() ? &found->second : nullptr;
}

} // namespace

// Ids without texts are left out of the table. A second run writes the same keys again and adds no
// duplicates.
void RegisterSpells() {
    for (const School& school : Schools) {
        for (int32_t id = school.first; id < school.first + school.count; ++id) {
            if (const SpellTexts* texts = FindSpellTexts(id)) {
                SpellTable()[id] = SpellInfo{id, texts->name, texts->reagents, texts->words};
            }
        }
    }
}

int GetSpellCount() {
    return static_cast<int>(SpellTable().size());
}

int GetSpellIdByIndex(int index) {
    if (index < 0 || index >= GetSpellCount()) {
        return -1;
    }
    // Walks the map from its start, so the cost grows with the index. The check above keeps the
    // walk inside the map.
    return std::next(SpellTable().begin(), index)->first;
}

const char* GetSpellName(int spellId) {
    const SpellInfo* spell = FindSpell(spellId);
    return spell != nullptr ? spell->name : BadSpell;
}

const char* GetSpellReagents(int spellId) {
    const SpellInfo* spell = FindSpell(spellId);
    return spell != nullptr ? spell->reagents : BadSpell;
}

const char* GetSpellWords(int spellId) {
    const SpellInfo* spell = FindSpell(spellId);
    return spell != nullptr ? spell->words : BadSpell;
}

int GetSpellSchool(int spellId) {
    const School* school = SchoolOf(spellId);
    return school != nullptr ? school->number : NoSpellSchool;
}

// Circles count from 1 within the school: spell 207 gives (207 - 201) / 5 + 1 = 2.
int GetSpellCircle(int spellId) {
    const School* school = SchoolOf(spellId);
    return school != nullptr ? (spellId - school->first) / school->perCircle + 1 : 1;
}

int GetSpellManaCost(int spellId) {
    return CostsOf(spellId).mana;
}

int GetSpellTithingCost(int spellId) {
    return CostsOf(spellId).tithing;
}

int GetSpellMinSkill(int spellId) {
    return CostsOf(spellId).minSkill;
}

int GetSpellPageIconGumpId(int spellId) {
    const School* school = SchoolOf(spellId);
    return school != nullptr ? spellId + school->pageArtOffset : 0;
}

// The shift selects a second set of pictures for schools 5 and 6: spell 401 has page art 401 +
// 21103 = 21504 and icon art 21536. For the other schools both are the same picture.
int GetSpellIconGumpId(int spellId) {
    const School* school = SchoolOf(spellId);
    return school != nullptr ? spellId + school->pageArtOffset + school->iconArtShift : 0;
}

int GetSpellNameCliloc(int spellId) {
    const School* school = SchoolOf(spellId);
    return school != nullptr ? spellId + school->nameClilocOffset : 0;
}

// Unlike the name, an id outside the schools still gets a number here, formed with the first
// school's offset.
int GetSpellTooltipCliloc(int spellId) {
    const School* school = SchoolOf(spellId);
    return spellId + (school != nullptr ? school->tooltipClilocOffset : Schools[0].tooltipClilocOffset);
}

bool GetSpellIconFlag(int spellId) {
    // Indexing adds a zero entry for an id not seen before, so even this read can change the map.
    // Ids are cut to 16 bits, the width of the key.
    return SpellIconFlags()[static_cast<uint16_t>(spellId)] != 0;
}

void SetSpellIconFlag(int spellId, bool flagged) {
    SpellIconFlags()[static_cast<uint16_t>(spellId)] = flagged ? 1 : 0;
}

int LastSpellId() {
    return LastCastSpell();
}

int LastSpellCast() {
    return ContextObject<SpellState>().lastSpellCast;
}

// The registered spells are kept, so RegisterSpells need not run again afterwards.
void ResetSpellState() {
    SpellIconFlags().clear();
    LastCastSpell() = -1;
    ContextObject<SpellState>().lastSpellCast = -1;
}

int SpellbookIndexPages(int bookType) {
    return bookType == 1 ? 8 : 2;
}

int32_t SpellbookKindOfGraphic(uint16_t graphic) {
    switch (graphic) {
    case 3643:
    case 3834:
        return 1;
    case 8787:
        return 2;
    case 8786:
        return 3;
    case 9100:
        return 5;
    case 9120:
        return 6;
    default:
        return 0;
    }
}

bool SpellbooksHoldSpellLists() {
    return (AccountFeatures::CharacterListFlags() & SpellListFlag) != 0 ||
           ThePreferenceState().InEditServerMode();
}

// Book kinds skip 4 but the command's text does not, so kind 5 is sent as "4" and kind 6 as "5".
// For an unknown kind nothing is sent.
void RequestSpellbook(int bookKind) {
    const char* text = nullptr;
    switch (bookKind) {
    case 1:
        text = "1";
        break;
    case 2:
        text = "2";
        break;
    case 3:
        text = "3";
        break;
    case 5:
        text = "4";
        break;
    case 6:
        text = "5";
        break;
    default:
        return;
    }
    PacketWriter packet;
    BuildCommandTextPacket(packet, OpenBookCommand, text);
    SendPacket(packet);
}

// The id travels as a 16-bit field in an extended packet when books hold spell lists, and
// otherwise as decimal text in a command packet. The cast is recorded as soon as the request is
// sent, without waiting for the server's answer.
void CastSpell(int spellId, WorldObject*, int remember) {
    PacketWriter packet;
    if (SpellbooksHoldSpellLists()) {
        packet.BeginExtended(CastSubcommand);
        packet.WriteUInt16(CastFromList);
        packet.WriteUInt16(static_cast<uint16_t>(spellId));
    } else {
        BuildCommandTextPacket(packet, CastCommand, std::to_string(spellId));
    }
    SendPacket(packet);
    ContextObject<SpellState>().lastSpellCast = spellId;
    if (remember != 0) {
        LastCastSpell() = spellId;
    }
}

int SpellbookSpellCount(const DynamicObject* book) {
    // The cast also gives null for a null book, which then counts as empty.
    const auto* spellbook = dynamic_cast<const Spellbook*>(book);
    return spellbook != nullptr ? spellbook->SpellCount() : 0;
}

int SpellbookSpellId(const DynamicObject* book, int n) {
    const auto* spellbook = dynamic_cast<const Spellbook*>(book);
    return spellbook != nullptr ? spellbook->SpellAt(n) : -1;
}
