#pragma once

#include "testkit/index_writer.h"

namespace testkit {

// The interface art of the notice board and its message window: the board, the summary line's mark,
// the thread icon's area, the message sheet's rules, arrows, grip and buttons (the sheet is the journal's).
void AddDemoBulletinBoardArt(IndexWriter& gumps);

} // namespace testkit
