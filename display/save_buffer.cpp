/*
 * Owns one process-wide pixel vector, empty until a caller sizes it.
 */
#include "display/save_buffer.h"

std::vector<uint16_t>& SaveBuffer() {
    static std::vector<uint16_t> pixels;
    return pixels;
}
