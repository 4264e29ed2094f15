#pragma once

#include "view/graphical_effects.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// One queued step of a sequence: an effect of one kind and variant, a character animation or a sound.
// Mobiles are held by serial, so a record never reaches a mobile that has left the world.
struct SequenceRecord {
    uint32_t typeCode = 0;
    uint8_t kind = 0;
    uint32_t sourceSerial = 0;
    uint32_t targetSerial = 0;
    EffectParams effect;
    // An animation: action, frame count, frame delay.
    int32_t action = 0;
    int32_t frameCount = 0;
    int32_t frameDelay = 0;
    // A sound and its place.
    int32_t sound = 0;
};

// A run of effects, sounds and animations the server bracketed: filled while open, then replayed
// record after record, each effect or animation waiting for the one before it, as often as asked.
class EffectSequence {
  public:
    // A server that never closes its sequence cannot grow it without bound.
    static constexpr size_t MaxRecords = 512;

    explicit EffectSequence(uint32_t id) : id_(id) {}

    uint32_t Id() const { return id_; }
    void Append(const SequenceRecord& record);
    const std::vector<SequenceRecord>& Records() const { return records_; }
    // Starts the replay; false when the sequence has ended at once.
    bool Start(uint8_t repetitions);
    // The current record has ended; false when the sequence has ended.
    bool Advance();

  private:
    enum class Outcome { Waits, Done };
    Outcome Play(const SequenceRecord& record);
    // Replays from the current record until one waits; false when the last repetition ran out.
    bool Run();

    uint32_t id_;
    std::vector<SequenceRecord> records_;
    size_t current_ = 0;
    uint8_t repetitionsLeft_ = 0;
};

namespace EffectSequences {
bool IsOpen();
// Opens a new sequence; false (nothing changes) when one is open already.
bool Open();
// Closes the open sequence and replays it n times; false when none is open.
bool Close(uint8_t repetitions);
// Appends to the open sequence, when there is one.
void Append(const SequenceRecord& record);
// A record as the world model and the packet handlers hand it over: their type code and bytes.
void AppendBytes(uint8_t typeCode, std::span<const uint8_t> bytes);
// The effect that a replay of the sequence made has ended.
void AdvanceAfterEffect(uint32_t sequenceId);
// Sequences still replaying.
size_t ReplayingCount();
// No sequence open or replaying; for a new session and between tests.
void Reset();
} // namespace EffectSequences
