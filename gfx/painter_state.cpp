/*
 * Gives access to the shared default painter state and restores its initial values.
 */
#include "gfx/painter_state.h"

#include "core/hook_tables.h"

PainterState& ThePainterState() {
    return ContextObject<PainterState>();
}

void PainterState::Reset() {
    *this = PainterState{};
}
