#pragma once

#include <cstdio>

namespace platform {

// Flushes the stream and asks the system to put its data on disk; false when either fails.
bool FlushFileToDisk(std::FILE* file);

} // namespace platform
