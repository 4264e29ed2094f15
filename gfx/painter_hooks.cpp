/*
 * Answers the painters' questions through installable hooks, with fixed fallbacks.
 */
#include "gfx/painter_hooks.h"

#include "core/call_hook.h"
#include "core/hook_tables.h"

#include <array>

PainterHooks& ThePainterHooks() {
    return HookTable<PainterHooks>();
}

const uint16_t* HueRamp(int32_t entry) {
    // Static, so the fallback pointer stays valid after the return.
    static constexpr std::array<uint16_t, 32> Black{};
    return CallHookOr(Black.data(), &PainterHooks::hueRamp, entry);
}

int32_t CensoredBloodColor() {
    return CallHookOr(0x03E0, &PainterHooks::censoredBloodColor);
}
