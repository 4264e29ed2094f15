#pragma once

#include "testkit/index_writer.h"

namespace testkit {

// The interface art of the book windows: the open book and its corners, the spellbooks with their
// minimised forms, corners, circle tabs, markers, divider and spell icon, the combat ability book
// with ability icons, and the fighting style window with its toggles, thumb and buttons.
void AddDemoBookArt(IndexWriter& gumps);

} // namespace testkit
