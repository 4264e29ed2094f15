#pragma once

#include "testkit/index_writer.h"

#include <cstdint>
#include <map>
#include <string>

namespace testkit {

// The interface art of the house designer window: the header strip, the palette's ground, the tool,
// floor, floor-view, page, command, roof and help buttons and the two toggles.
void AddDemoHouseArt(IndexWriter& gumps);
// The window's tooltips and stair captions.
void AddDemoHouseStrings(std::map<int32_t, std::string>& strings);

} // namespace testkit
