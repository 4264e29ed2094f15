#pragma once

#include "testkit/tiledata_writer.h"

#include <string>

// The data files of the demo installation that the file table, the tile tables and the conversion
// tables read: every indexed file the table requires (a small stretch of map with statics, art,
// a texture, a sound, a multi, the skills), "tiledata.mul", "animdata.mul", "animinfo.mul", the
// ten ".def" tables, "bodyconv.def", "mobtypes.txt" and an empty "verdata.mul".
void WriteDemoDataFiles(const std::string& installFolder);

// The tile records of every demo graphic: flags, heights, layers and names.
testkit::TileDataWriter DemoTileData();
