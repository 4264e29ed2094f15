#include "resources/anim_data.h"

#include "core/hook_tables.h"
#include "resources/animation_stepped.h"
#include "resources/data_file.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr uint8_t DefaultInterval = 8;

struct AnimDataState {
    std::array<AnimDataEntry, AnimData::EntryCount> entries{};
    int32_t tick = 0;
    bool cleared = false;

    // The entries are cleared again at the next use, in place: the table is too large to be made
    // afresh on the stack.
    void Reset() {
        tick = 0;
        cleared = false;
    }
};

// The table is filled by copying ever larger cleared parts of itself: a handful of block copies
// instead of one store per entry.
void ClearEntries(AnimDataState& state) {
    auto& entries = state.entries;
    entries[0] = AnimDataEntry{};
    entries[0].interval = DefaultInterval;
    entries[0].lastStepTick = -1;
    for (size_t done = 1; done < entries.size(); done *= 2) {
        std::copy_n(entries.begin(), std::min(done, entries.size() - done), entries.begin() + done);
    }
    state.cleared = true;
}

// Every entry holds the default interval before the file is read.
AnimDataState& State() {
    AnimDataState& state = ContextObject<AnimDataState>();
    if (!state.cleared) {
        ClearEntries(state);
    }
    return state;
}

// Frame numbers that could leave the 64 offsets are pulled back inside.
AnimDataEntry ReadEntry(const uint8_t* bytes) {
    AnimDataEntry entry{};
    std::memcpy(entry.frameOffsets, bytes, sizeof entry.frameOffsets);
    entry.frameCount = std::min(bytes[65], AnimData::MaxFrames);
    entry.currentFrame = bytes[64] < entry.frameCount ? bytes[64] : 0;
    entry.interval = bytes[66];
    entry.startDelay = bytes[67];
    entry.lastStepTick = -1;
    return entry;
}

void ReadBlock(size_t block, const uint8_t* bytes) {
    for (size_t i = 0; i < AnimData::EntriesPerBlock; ++i) {
        State().entries[block * AnimData::EntriesPerBlock + i] =
            ReadEntry(bytes + 4 + i * AnimData::RecordBytes);
    }
}

} // namespace

void AnimData::Clear() {
    ClearEntries(State());
}

void AnimData::Load() {
    Clear();
    std::vector<uint8_t> bytes;
    if (DataFile::ReadWhole("animdata.mul", bytes, DataFileLimits::Table) > 0) {
        Apply(bytes);
    }
}

void AnimData::Apply(std::span<const uint8_t> bytes) {
    const size_t blocks = std::min(bytes.size() / BlockBytes, static_cast<size_t>(BlockCount));
    for (size_t block = 0; block < blocks; ++block) {
        ReadBlock(block, bytes.data() + block * BlockBytes);
    }
}

bool AnimData::ReplaceBlock(int32_t block, std::span<const uint8_t> bytes) {
    if (block < 0 || block >= BlockCount || bytes.size() < BlockBytes) {
        return false;
    }
    ReadBlock(static_cast<size_t>(block), bytes.data());
    return true;
}

void AnimData::Tick() {
    ++State().tick;
    AnimationStepped().Emit();
}

int32_t AnimData::CurrentTick() {
    return State().tick;
}

std::optional<int8_t> AnimData::AdvanceFrame(uint16_t graphic) {
    AnimDataEntry& entry = Entry(graphic);
    const int32_t tick = State().tick;
    if (entry.interval == 0 || entry.frameCount == 0 || (tick + entry.startDelay) % entry.interval != 0) {
        return std::nullopt;
    }
    if (entry.lastStepTick != tick) {
        entry.currentFrame =
            static_cast<uint8_t>(entry.currentFrame + 1 >= entry.frameCount ? 0 : entry.currentFrame + 1);
        entry.lastStepTick = tick;
    }
    return entry.frameOffsets[entry.currentFrame];
}

AnimDataEntry& AnimData::Entry(uint16_t graphic) {
    return State().entries[graphic % EntryCount];
}
