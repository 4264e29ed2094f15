#pragma once

#include "testkit/index_writer.h"

namespace testkit {

// The interface art of the tip of the day and the notice window that the message sheet does not give:
// the headings, the minimised forms, the previous and next arrows and the "Don't show again" box.
void AddDemoTipsArt(IndexWriter& gumps);

} // namespace testkit
