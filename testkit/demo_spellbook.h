#pragma once

#include <cstdint>
#include <vector>

namespace testkit {

inline constexpr uint32_t DemoSpellbookSerial = 0x40001012u;
inline constexpr uint16_t DemoSpellbookGraphic = 0x0EFA;

// The spell ids the demo spellbook holds, ascending.
const std::vector<uint16_t>& DemoSpellbookSpells();

// What the server answers when the player uses the demo spellbook: the book's spell list (the
// contents form the client reads under the demo's character-list flags), then the book's window.
std::vector<std::vector<uint8_t>> DemoSpellbookOpening();

struct DemoPlace {
    int16_t x = 0, y = 0, z = 0;
};
// What the server shows when the player casts one of the book's spells (0xBF/0x1C): sparkles on the
// caster and the spell's sound where it stands; nothing for other packets or spells.
std::vector<std::vector<uint8_t>> DemoSpellCastAnswer(const std::vector<uint8_t>& packet, uint32_t caster,
                                                      DemoPlace place);

} // namespace testkit
