#include "gfx/painter_state.h"

#include "core/hook_tables.h"

namespace {

// A plain object rather than a function-local one: the painters reach it once per run.
PainterState State;

struct PainterStart {
    void Reset() { State.Reset(); }
};

[[maybe_unused]] const bool registered = (ContextObject<PainterStart>(), true);

} // namespace

PainterState& ThePainterState() {
    return State;
}

void PainterState::Reset() {
    *this = PainterState{};
}
