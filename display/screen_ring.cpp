#include "display/screen_ring.h"

#include "core/hook_tables.h"
#include "display/view_hooks.h"

int32_t ScreenRingStart = 0;

namespace {

// Read as a plain global; a fresh process state starts the ring at its first pixel.
struct RingStart {
    void Reset() { ScreenRingStart = 0; }
};

[[maybe_unused]] const bool registered = (ContextObject<RingStart>(), true);

} // namespace
