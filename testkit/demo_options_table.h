#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testkit {

// The localised "options" table of the demo installation: every tab with its title and description,
// and items of every kind.
std::vector<std::u16string> DemoOptionsEntries();
void WriteDemoOptionsTable(const std::filesystem::path& folder);

} // namespace testkit
