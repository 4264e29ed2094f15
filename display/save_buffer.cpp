#include "display/save_buffer.h"

#include "core/hook_tables.h"

namespace {

struct SavedPixels {
    std::vector<uint16_t> pixels;
};

} // namespace

std::vector<uint16_t>& SaveBuffer() {
    return ContextObject<SavedPixels>().pixels;
}
