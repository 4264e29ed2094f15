#pragma once

#include "testkit/index_writer.h"

namespace testkit {

// The interface art of the notice board and its message window: the board, the summary line's mark,
// the thread icon's area, the message sheet in four pieces, its rules, arrows, grip and buttons.
void AddDemoBulletinBoardArt(IndexWriter& gumps);

} // namespace testkit
