#pragma once

#include "testkit/index_writer.h"

namespace testkit {

// The interface art the controls of the window framework draw: check boxes and radios, scroll
// arrows, thumb and track, text fields, list arrows, the framed box of masked entries and the band
// of a chosen list row.
void AddDemoControlArt(IndexWriter& gumps);

} // namespace testkit
