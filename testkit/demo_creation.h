#pragma once

#include "testkit/index_writer.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace testkit {

// The demo's character creation: the pages' art, their localised texts, a "prof.txt" of a few
// professions and a category, the "professn" table and the "citytext" descriptions of the cities.
void AddDemoCreationArt(IndexWriter& gumps);
void AddDemoCreationStrings(std::map<int32_t, std::string>& strings);
void WriteDemoCreationFiles(const std::filesystem::path& folder);

// The demo's "prof.txt".
std::string DemoProfessionText();

} // namespace testkit
