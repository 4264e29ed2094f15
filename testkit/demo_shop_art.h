#pragma once

#include "testkit/index_writer.h"

namespace testkit {

// The interface art of the vendor windows (the buy and sell lists with their bills, the row
// separator bar, the plus and minus buttons, the scroll thumb) and the picture menu's background.
void AddDemoShopArt(IndexWriter& gumps);

} // namespace testkit
