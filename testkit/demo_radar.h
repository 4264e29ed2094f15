#pragma once

#include <filesystem>

namespace testkit {

class IndexWriter;

// The radar's small (5010) and large (5011) frames: a frame round a diamond hole painted in the
// radar's mask colour, where the turned map shows through.
void AddDemoRadarArt(IndexWriter& gumps);
// "radarcol.mul": the radar's colour of every land tile and static graphic the demo world uses.
void WriteDemoRadarColours(const std::filesystem::path& folder);

} // namespace testkit
