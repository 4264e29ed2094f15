#include "platform/events.h"

namespace platform {

uint32_t KeyMessageFlags(const Event& event) {
    const bool released = event.kind == EventKind::KeyUp;
    uint32_t flags = 1;
    flags |= (event.scanCode & 0xFF) << 16;
    if (event.extendedKey) {
        flags |= 1u << 24;
    }
    if (event.altDown) {
        flags |= 1u << 29;
    }
    // A key going up was down before, and its transition bit says "released".
    if (event.repeat || released) {
        flags |= 1u << 30;
    }
    if (released) {
        flags |= 1u << 31;
    }
    return flags;
}

} // namespace platform
