#include "world/effect_sequence_hooks.h"

#include "core/hook_tables.h"

EffectSequenceHooks& TheEffectSequenceHooks() {
    return HookTable<EffectSequenceHooks>();
}

bool IsEffectSequenceOpen() {
    auto hook = TheEffectSequenceHooks().isEffectSequenceOpen;
    return hook != nullptr && hook();
}

void AppendToEffectSequence(uint8_t typeCode, std::span<const uint8_t> record) {
    if (auto hook = TheEffectSequenceHooks().appendToEffectSequence) {
        hook(typeCode, record);
    }
}
