#pragma once

#include <cstdint>

class Gump;
class StaticObject;

// The overhead text windows of world objects. value is what the text answers for its object
// serial; texts with value 0 are the object's to remove.
Gump* CreateOverheadText(StaticObject* object, const char16_t* text, uint16_t hue, uint16_t font,
                         uint32_t value, bool keep);
uint32_t OverheadTextValue(const Gump* text);
void DeleteOverheadText(Gump* text);
