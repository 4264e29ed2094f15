#pragma once

#include "testkit/index_writer.h"

namespace testkit {

// The art of the main menu's title, emblem and rating badge and of the skills window's heading,
// footer, group expanders, use buttons and folded picture.
void AddDemoWindowArt(IndexWriter& gumps);

} // namespace testkit
