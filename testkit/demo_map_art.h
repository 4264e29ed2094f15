#pragma once

#include <filesystem>

namespace testkit {

class IndexWriter;

// The world picture "mzirazup.rle" of the demo installation: a few islands in a small picture.
void WriteDemoWorldPicture(const std::filesystem::path& folder);
// The course window's art: its frame, the pin, the corner mark and the edit and clear buttons.
void AddDemoMapArt(IndexWriter& gumps);

} // namespace testkit
