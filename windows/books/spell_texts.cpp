/*
 * Holds the printed texts of five spell schools in constant arrays and finds one by spell id. A
 * row carries no id: its id is the school's first id plus its position, so inserting, removing or
 * moving a row gives other spells the wrong texts. FindSpellTexts supplies the first ids and tries
 * the arrays in turn, while Pick does the range check and the indexing. Those first ids and the
 * array sizes have to agree with the school ranges in spell_table.cpp, because RegisterSpells
 * there walks its own ranges and skips ids that find no row.
 */
#include "windows/books/spell_texts.h"

#include <array>
#include <cstddef>

namespace {

// Eight circles of eight, ids 1 to 64.
constexpr std::array<SpellTexts, 64> Sorcery{{
    {"Glimmer", "Emberdust\nMoonpetal", "Vel Ar"},
    {"Dull Wit", "Saltreed\nDuskberry", "Nor Vel"},
    {"Stir Hunger", "Ironbark\nMoonpetal", "Tem Sor"},
    {"Mend Cuts", "Saltreed\nFrostcap\nMoonpetal", "Ul Mar"},
    {"Spark Dart", "Emberdust\nThornwire", "Kal Or"},
    {"Lamp Eyes", "Emberdust\nGlimmerstone", "Vel Lum"},
    {"Faint Grip", "Duskberry\nSaltreed", "Dor Kest"},
    {"Stone Hide", "Ironbark\nGlimmerstone", "Sar Ul"},
    {"Nimble Hands", "Frostcap\nMoonpetal", "Kest Ra"},
    {"Muddle", "Duskberry\nThornwire", "Nor Kal"},
    {"Purge Venom", "Saltreed\nMoonpetal", "Ul Nox"},
    {"Hidden Spikes", "Thornwire\nEmberdust", "Tem Kal Or"},
    {"Ward", "Emberdust\nIronbark\nFrostcap", "Sar Tem"},
    {"Swift Feet", "Frostcap\nThornwire", "Ra Kest"},
    {"Hearty Arm", "Ironbark\nSaltreed", "Ra Dor"},
    {"Keen Mind", "Glimmerstone\nMoonpetal", "Ra Nor"},
    {"Bless Kin", "Moonpetal\nSaltreed", "Ra Sar"},
    {"Cinder Ball", "Emberdust\nDuskberry", "Kal Ign"},
    {"Seal Lock", "Ironbark\nEmberdust\nGlimmerstone", "Sar Por"},
    {"Foul Draught", "Duskberry", "Nox Tem"},
    {"Pull Afar", "Frostcap\nMoonpetal", "Ort Por Ul"},
    {"Burrow Trap", "Thornwire\nIronbark", "Sar Tem Or"},
    {"Open Seal", "Glimmerstone\nEmberdust", "Por Ul"},
    {"Rock Rampart", "Ironbark\nGlimmerstone\nEmberdust", "Sar Lor"},
    {"Bless All", "Moonpetal\nFrostcap", "Vas Ra Sar"},
    {"Flame Ward", "Emberdust\nFrostcap", "Sar Kal"},
    {"Harm", "Duskberry\nThornwire", "Nor Mal"},
    {"Full Mend", "Saltreed\nFrostcap\nThornwire", "Vas Ul Mar"},
    {"Arc Bolt", "Emberdust\nGlimmerstone", "Kal Tor"},
    {"Ember Field", "Emberdust\nThornwire\nGlimmerstone", "Ign Lor"},
    {"Far Mark Recall", "Glimmerstone\nMoonpetal\nThornwire", "Ort Vel Por"},
    {"Reflect", "Glimmerstone\nIronbark", "In Sar Vel"},
    {"Bind Mind", "Moonpetal\nDuskberry\nThornwire", "Nor Sar Kest"},
    {"Unveil", "Glimmerstone\nMoonpetal", "Vel Ort"},
    {"Hush Foe", "Duskberry\nSaltreed", "Nor Tem Sar"},
    {"Blaze Gate", "Emberdust\nThornwire", "Kal Vas Ign"},
    {"Purge Ward", "Moonpetal\nIronbark\nEmberdust", "Ul Sar Lor"},
    {"Venom Cloud", "Duskberry\nEmberdust", "Vas Nox"},
    {"Summon Beast", "Moonpetal\nFrostcap\nThornwire", "Kal Bes"},
    {"Still Field", "Glimmerstone\nThornwire\nDuskberry", "Sar Lor Nor"},
    {"Shape Shift", "Moonpetal\nDuskberry", "Tem Vel Ort"},
    {"Sky Bolt", "Emberdust\nFrostcap\nGlimmerstone", "Vas Kal Tor"},
    {"Flame Burst", "Emberdust\nIronbark", "Vas Kal Ign"},
    {"Ghost Feet", "Duskberry\nMoonpetal", "In Vel Ort"},
    {"Seal Rune", "Glimmerstone\nEmberdust\nThornwire", "Ort Sar"},
    {"Mind Lash", "Thornwire\nMoonpetal\nDuskberry", "Nor Kal Mal"},
    {"Rune Plant", "Glimmerstone\nIronbark", "Ort Lor"},
    {"Void Field", "Duskberry\nFrostcap\nGlimmerstone", "Nox Lor"},
    {"Hidden Step", "Moonpetal\nDuskberry", "In Nor Vel"},
    {"Wither", "Duskberry\nThornwire\nFrostcap", "Vas Mal"},
    {"Reveal", "Glimmerstone\nEmberdust", "Vas Vel Ort"},
    {"Living Bolt", "Emberdust\nThornwire\nIronbark", "Vas Kal Tor Ra"},
    {"Purge Curses", "Moonpetal\nSaltreed\nGlimmerstone", "Vas Ul Nox"},
    {"Storm Field", "Emberdust\nGlimmerstone\nFrostcap", "Tor Lor Vas"},
    {"Shade Call", "Duskberry\nMoonpetal\nThornwire", "Kal Nor Bes"},
    {"Open Gate", "Glimmerstone\nFrostcap\nMoonpetal", "Vas Ort Por"},
    {"Weigh Down", "Ironbark\nThornwire", "Vas Dor Sar"},
    {"Rain of Cinders", "Emberdust\nFrostcap\nThornwire", "Vas Ign Tor"},
    {"Earthshake", "Ironbark\nGlimmerstone\nDuskberry", "Vas Lor Dor"},
    {"Sky Servant", "Frostcap\nMoonpetal\nEmberdust", "Kal Vas Sky"},
    {"Earth Servant", "Ironbark\nFrostcap\nMoonpetal", "Kal Vas Lor"},
    {"Fire Servant", "Emberdust\nFrostcap\nMoonpetal", "Kal Vas Ign"},
    {"Tide Servant", "Saltreed\nFrostcap\nMoonpetal", "Kal Vas Mar"},
    {"Rift Servant", "Duskberry\nFrostcap\nGlimmerstone", "Kal Vas Nox"},
}};

// Two circles of eight, ids 101 to 116.
constexpr std::array<SpellTexts, 16> Gravecraft{{
    {"Mark of Dust", "Ashen Bone\nGrave Salt", "Mor Tal"},
    {"Bone Chill", "Ashen Bone\nBlackwater", "Vex Mor"},
    {"Wither Breath", "Grave Salt\nBlackwater", "Ral Vex"},
    {"Moth Husk", "Ashen Bone", "Tal Ral"},
    {"Hollow Gaze", "Blackwater\nGrave Salt", "Mor Vex Ral"},
    {"Spirit Leech", "Ashen Bone\nBlackwater", "Vex Tal Mor"},
    {"Rot Field", "Grave Salt\nAshen Bone\nBlackwater", "Mor Mor Vex"},
    {"Pain Thread", "Blackwater", "Tal Vex"},
    {"Scarab Swarm", "Ashen Bone\nGrave Salt", "Ral Mor"},
    {"Raise Husk", "Ashen Bone\nBlackwater\nGrave Salt", "Tal Ral Mor"},
    {"Night Form", "Blackwater\nGrave Salt", "Vex Vex Tal"},
    {"Shroud Walk", "Ashen Bone\nBlackwater", "Mor Ral Tal"},
    {"Grave Form", "Grave Salt\nAshen Bone\nBlackwater", "Ral Ral Mor"},
    {"Corpse Tide", "Ashen Bone\nGrave Salt", "Vex Mor Mor"},
    {"Blood Pact", "Blackwater\nAshen Bone", "Tal Tal Vex"},
    {"Spectre Step", "Grave Salt\nBlackwater", "Mor Tal Ral"},
}};

// Two circles of five, ids 201 to 210.
constexpr std::array<SpellTexts, 10> Devotion{{
    {"Purge Ailment", "", "Lumis Ora"},
    {"Steady Faith", "", "Ora Cael"},
    {"Banish Fiend", "", "Cael Dorn"},
    {"Mend Blade", "", "Dorn Lumis"},
    {"Ward of Vows", "", "Ora Ora"},
    {"Radiant Ring", "", "Lumis Cael Ora"},
    {"Holy Fervour", "", "Cael Cael"},
    {"Last Stand", "", "Dorn Ora Lumis"},
    {"Blessed Aim", "", "Lumis Dorn"},
    {"Dawn Cleanse", "", "Ora Lumis Cael"},
}};

// Two circles of three, ids 401 to 406.
constexpr std::array<SpellTexts, 6> Bladecraft{{
    {"Focused Edge", "", ""},
    {"Iron Resolve", "", ""},
    {"Blade Ward", "", ""},
    {"Sweeping Cut", "", ""},
    {"Wind Stance", "", ""},
    {"Sure Strike", "", ""},
}};

// Two circles of four, ids 501 to 508.
constexpr std::array<SpellTexts, 8> Shadowcraft{{
    {"Veil Step", "", ""},
    {"Mirror Self", "", ""},
    {"Silent Fall", "", ""},
    {"Quick Throw", "", ""},
    {"Smoke Flight", "", ""},
    {"Borrowed Face", "", ""},
    {"Shadow Dash", "", ""},
    {"Still Blade", "", ""},
}};

// Turns a spell id into a row of one school, or null when the id lies outside it. N is deduced
// from the array, so the range check follows the table's size without a separate count. The array
// is taken by reference because the result points into it; a copy would be gone on return. For
// Gravecraft, id 105 gives position 105 - 101 = 4, the fifth row, "Hollow Gaze".
template <std::size_t N>
const SpellTexts* Pick(const std::array<SpellTexts, N>& school, int32_t first, int32_t spellId) {
    // Kept signed so that an id below the school becomes negative and fails the next check: 64
    // against 101 gives -37.
    const int32_t at = spellId - first;
    // Both ends are tested before the index is converted to an unsigned type. In Devotion, id 210
    // gives position 9 and is found, while 211 gives 10, equal to N, and yields null.
    return at >= 0 && at < static_cast<int32_t>(N) ? &school[static_cast<std::size_t>(at)] : nullptr;
}

} // namespace

// The ranges do not overlap, so the order of the tests affects only speed. Id 405 misses the first
// three schools with positions 404, 304 and 204, then matches Bladecraft at position 4, "Wind
// Stance". The returned row is constant and lives as long as the process, so callers may keep its
// pointers.
const SpellTexts* FindSpellTexts(int32_t spellId) {
    // Ids start at 1 here, so id 0 gives position -1 and no row.
    if (const SpellTexts* texts = Pick(Sorcery, 1, spellId)) {
        return texts;
    }
    if (const SpellTexts* texts = Pick(Gravecraft, 101, spellId)) {
        return texts;
    }
    // A match is judged by the pointer and not by the text: rows of this school have empty
    // reagents and still count as found.
    if (const SpellTexts* texts = Pick(Devotion, 201, spellId)) {
        return texts;
    }
    // Only the names are filled in for this school and the next. The other two texts are empty
    // strings and not null, so they can be printed without a check.
    if (const SpellTexts* texts = Pick(Bladecraft, 401, spellId)) {
        return texts;
    }
    // The last school's answer is returned directly, so an id that matched nowhere, such as 300 or
    // a negative one, leaves as null.
    return Pick(Shadowcraft, 501, spellId);
}
