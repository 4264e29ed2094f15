/*
 * Chooses the draw hue from the art table or the object's own hue.
 */
#include "world/object_hues.h"

#include "resources/def_tables.h"
#include "resources/hues.h"

uint16_t ServerObjectDrawHue(uint16_t graphic, uint16_t hue) {
    const DefTable* artDef = DefTables::Get(DefTableSlot::Art);
    if (hue == 0 && artDef != nullptr) {
        // Entries are looked up above 0x4000: graphic 0x0E75 is searched as 0x4E75.
        if (const DefEntry* entry = artDef->Find(static_cast<uint16_t>((graphic & 0x3FFF) + 0x4000))) {
            return static_cast<uint16_t>(entry->value);
        }
    }
    return NormalizeHue(hue);
}
