/*
 * Empties the stdio buffer first, since fsync sees only what the kernel holds.
 */
#include "platform/file_sync.h"

#include <unistd.h>

namespace platform {

bool FlushFileToDisk(std::FILE* file) {
    return std::fflush(file) == 0 && fsync(fileno(file)) == 0;
}

} // namespace platform
