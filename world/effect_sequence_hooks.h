#pragma once

#include <cstdint>
#include <span>

// The effect sequence the server holds open, kept by the world view. The view fills these at
// start-up; an empty hook does nothing (or answers the value named beside it).
struct EffectSequenceHooks {
    // While the server holds an effect sequence open, effects, sounds and animations are recorded into
    // it instead of being played.
    bool (*isEffectSequenceOpen)() = nullptr; // empty: false
    void (*appendToEffectSequence)(uint8_t typeCode, std::span<const uint8_t> record) = nullptr;
};
EffectSequenceHooks& TheEffectSequenceHooks();
