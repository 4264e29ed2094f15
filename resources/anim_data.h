#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

// The animated-tile table: one entry per static graphic, read from "animdata.mul".
struct AnimDataEntry {
    int8_t frameOffsets[64];
    uint8_t currentFrame;
    uint8_t frameCount;
    // Ticks between steps; 0: not animated.
    uint8_t interval;
    uint8_t startDelay;
    int32_t lastStepTick;
};

class AnimData {
  public:
    static constexpr int EntryCount = 16384;
    static constexpr int BlockCount = 2048;
    static constexpr int EntriesPerBlock = 8;
    static constexpr size_t RecordBytes = 68;
    static constexpr size_t BlockBytes = 4 + EntriesPerBlock * RecordBytes;
    static constexpr uint8_t MaxFrames = 64;

    static void Load();
    // Fills the table from the file's bytes; entries beyond them stay cleared.
    static void Apply(std::span<const uint8_t> bytes);
    static void Clear();
    // Replaces the 8 entries of a block from an overlay record (4-byte header, 8 records).
    static bool ReplaceBlock(int32_t block, std::span<const uint8_t> bytes);

    // One world pass: the tick counter advances and the animated objects are stepped.
    static void Tick();
    static int32_t CurrentTick();
    // For an object of the graphic at this tick: the graphic offset of its new frame, or nothing
    // when the entry does not step now. The entry steps once per tick however many objects share it.
    static std::optional<int8_t> AdvanceFrame(uint16_t graphic);

    static AnimDataEntry& Entry(uint16_t graphic);
};
