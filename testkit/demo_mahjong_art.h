#pragma once

#include "testkit/index_writer.h"

#include <cstdint>
#include <map>
#include <string>

namespace testkit {

// The interface art of the mahjong table: the cloth, the panel, the score plate, the tiles' backs
// and faces, the dice, the dealer and wall-break markers and the table's buttons and toggles.
void AddDemoMahjongArt(IndexWriter& gumps);
// The texts of the table's windows.
void AddDemoMahjongStrings(std::map<int32_t, std::string>& strings);

} // namespace testkit
