#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testkit {

// The demo's "chat" string table: menu labels, prompts, message texts with their "%1" and "%2"
// placeholders, and the command words (each ends in a blank, or in "$" when it needs no argument).
std::vector<std::u16string> DemoChatTexts();
void WriteDemoChatTable(const std::filesystem::path& folder);

} // namespace testkit
