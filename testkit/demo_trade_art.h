#pragma once

#include "testkit/index_writer.h"

namespace testkit {

// The secure trade window's art: its background with the two container areas and the area art the
// container views take their size from (the accept boxes are the options window's check boxes).
void AddDemoTradeArt(IndexWriter& gumps);

} // namespace testkit
