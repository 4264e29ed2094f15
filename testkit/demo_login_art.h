#pragma once

#include "testkit/index_writer.h"

namespace testkit {

// The interface art of the login screens: the frames of the panel, the screens and the message
// boxes, and each screen's buttons in their up, down and hover looks.
void AddDemoLoginArt(IndexWriter& gumps);

} // namespace testkit
