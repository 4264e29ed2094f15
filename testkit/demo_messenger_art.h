#pragma once

#include "testkit/index_writer.h"

namespace testkit {

// The messenger windows' interface art: the window buttons (resize grip, minimise, close), the
// labelled command buttons in their normal, pressed and hovered forms, and the minimised icons with
// and without unread mail.
void AddDemoMessengerArt(IndexWriter& gumps);

} // namespace testkit
