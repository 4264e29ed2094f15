#pragma once

#include "testkit/index_writer.h"

namespace testkit {

// The small command buttons that the party window and the messenger windows both use, each family
// (normal, hover, pressed) marked with a pictogram that reads in either window: a card (loot toggle,
// delete card), a figure (add member, address book), a back arrow (leave, reply, back), a cross
// (kick, delete) and a forward arrow (tell, message, send). The party window writes its captions
// beside them; the messenger windows draw none, so the picture alone must tell the button.
void AddDemoPictogramButtons(IndexWriter& gumps);

} // namespace testkit
