#include "gfx/painter_hooks.h"

#include "core/hook_tables.h"

#include <array>

PainterHooks& ThePainterHooks() {
    return HookTable<PainterHooks>();
}

const uint16_t* HueRamp(int32_t entry) {
    static constexpr std::array<uint16_t, 32> Black{};
    if (auto hook = ThePainterHooks().hueRamp) {
        return hook(entry);
    }
    return Black.data();
}

int32_t CensoredBloodColor() {
    if (auto hook = ThePainterHooks().censoredBloodColor) {
        return hook();
    }
    return 0x03E0;
}
