#pragma once

#include <cstdint>
#include <span>

// While the server holds an effect sequence open, effects, sounds and animations are recorded into
// it instead of being played.
bool IsEffectSequenceOpen();
void AppendToEffectSequence(uint8_t typeCode, std::span<const uint8_t> record);
