#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// One frame of an animation record: its reference point offsets, size and run list. The runs are
// known to end with the end marker inside the record, every run's pixels included.
struct AnimationFrame {
    int16_t centreX = 0;
    int16_t centreY = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    std::span<const uint8_t> runs;
};

// An animation (a body, an action and a stored direction): a 256-colour 5-5-5 palette and its frames.
// Kept as a copy of its record, checked whole when it is read.
class AnimationRecord {
  public:
    // Null when the record is damaged: shorter than its palette and frame table, or a frame whose
    // header or run list reaches past the end of the record.
    static std::unique_ptr<AnimationRecord> FromRecord(std::span<const uint8_t> record);

    const std::array<uint16_t, 256>& Palette() const { return palette_; }
    int32_t FrameCount() const { return static_cast<int32_t>(frames_.size()); }
    // Null for a frame number outside the record or a missing frame (offset 0).
    const AnimationFrame* Frame(int32_t frame) const;

  private:
    std::array<uint16_t, 256> palette_{};
    std::vector<uint8_t> bytes_;
    std::vector<AnimationFrame> frames_;
    std::vector<bool> present_;
};

// The animation record of an animation index in the animation file pair that SelectAnimFile chose,
// or null when there is none. A damaged record draws nothing and is reported once.
const AnimationRecord* GetAnimationRecord(int32_t animationIndex);

// Drops the records read so far, after the animation files changed (and between tests).
void ForgetAnimationRecords();

// The end marker of a run list.
inline constexpr uint32_t AnimationRunsEnd = 0x7FFF7FFF;

// One decoded run header: pixel count and the signed 10-bit offsets from the reference point.
struct AnimationRun {
    int32_t count = 0;
    int32_t xOffset = 0;
    int32_t yOffset = 0;
};

constexpr AnimationRun DecodeAnimationRun(uint32_t header) {
    const auto signed10 = [](uint32_t field) { return static_cast<int32_t>(field ^ 0x200) - 0x200; };
    return {static_cast<int32_t>(header & 0xFFF), signed10((header >> 22) & 0x3FF),
            signed10((header >> 12) & 0x3FF)};
}

// Walks a run list; stops at the end marker or where a run would reach past the bytes.
class AnimationRunReader {
  public:
    explicit AnimationRunReader(std::span<const uint8_t> runs) : runs_(runs) {}
    // The next run and its palette indexes; false at the end.
    bool Next(AnimationRun& run, const uint8_t*& indexes);

  private:
    std::span<const uint8_t> runs_;
    size_t at_ = 0;
};
