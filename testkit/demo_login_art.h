#pragma once

#include "testkit/index_writer.h"

#include <filesystem>

namespace testkit {

// The interface art of the login screens: the frames of the panel, the screens and the message
// boxes, and each screen's buttons in their up, down and hover looks.
void AddDemoLoginArt(IndexWriter& gumps);
// The credits the login screens' credits button scrolls: a title, directives and a few names.
void WriteDemoCredits(const std::filesystem::path& folder);

} // namespace testkit
