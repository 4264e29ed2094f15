#pragma once

#include "gfx/geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GumpElement;

// What the generic window's layout reader, its elements and the window itself share.
namespace generic_gump_parts {

inline constexpr int32_t ItemArtBase = 0x4000;
inline constexpr int32_t MaxArt = 0xFFFF;
inline constexpr int32_t MaxItemArt = 0xFFFF - ItemArtBase;
inline constexpr int32_t MaxHue = 0xFFFF;
// The page of the elements after a page block without a valid number: they are dropped.
inline constexpr int32_t NoPage = -1;
inline constexpr uint8_t ReplyPacketId = 0xB1;

bool InRange(int32_t value, int32_t low, int32_t high);
// The art conversion table's replacement of an item art: the id and the entry's hue.
bool ConvertItemArt(int32_t& art, int32_t* hue);
Size MeasureText(const std::u16string& text);
// Hides the HTML views of an element and of everything inside it.
void HideViews(GumpElement& element);
GumpElement* FindGroup(const std::vector<std::unique_ptr<GumpElement>>& list, int32_t group);

} // namespace generic_gump_parts
