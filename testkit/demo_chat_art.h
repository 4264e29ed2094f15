#pragma once

#include "testkit/index_writer.h"

namespace testkit {

// The conference chat window's minimised pictures (a speech bubble, and the same bubble with a
// bright mark while a private line waits) and its prompt's OK button.
void AddDemoChatArt(IndexWriter& gumps);

} // namespace testkit
