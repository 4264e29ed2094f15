#pragma once

#include "testkit/index_writer.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace testkit {

// The interface art of the login screens: the frames of the panel, the screens and the message
// boxes, and each screen's buttons in their up, down and hover looks.
void AddDemoLoginArt(IndexWriter& gumps);
// The credits the login screens' credits button scrolls: a title, directives and a few names.
void WriteDemoCredits(const std::filesystem::path& folder);
// The localised texts of the login server's refusals, one for each reason it gives.
void AddDemoLoginStrings(std::map<int32_t, std::string>& strings);

} // namespace testkit
