#pragma once

#include <cstdint>

class DynamicObject;
class Mobile;

// The item rules shared by the packets that give items to mobiles: a found item leaves the world,
// a missing one is made by its graphic.
DynamicObject* TakeOrCreateItem(uint32_t serial, uint16_t graphic, int8_t increment);
// The item's hue and draw hue from the server hue and "art.def".
void ApplyArtTableHues(DynamicObject& item, uint16_t serverHue);
// The item goes onto the wearer's layer while the wearer is off the cell grid.
bool EquipWhileOffGrid(DynamicObject* item, Mobile* wearer, int32_t layer);
