#include "gfx/painter_state.h"

namespace {

// A plain object rather than a function-local one: the painters reach it once per run.
PainterState State;

} // namespace

PainterState& ThePainterState() {
    return State;
}

void PainterState::Reset() {
    *this = PainterState{};
}
