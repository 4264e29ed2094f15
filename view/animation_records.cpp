/*
 * Turns raw animation records into checked objects that own their bytes, and hands out their
 * frames and pixel runs. GetAnimationRecord searches a cache held through ContextObject; on a miss
 * it fetches the indexed record, has FromRecord copy and validate it, and stores the result. Since
 * FromRecord walks the run list of every frame it accepts, AnimationRunReader can go over the same
 * spans later while drawing. Pointers to records and frames, and the spans inside them, last until
 * ForgetAnimationRecords clears the cache.
 */
#include "view/animation_records.h"

#include "core/hook_tables.h"
#include "core/little_endian.h"
#include "core/missing_resources.h"
#include "resources/indexed_records.h"
#include "view/art_lookup.h"

#include <map>
#include <memory>
#include <utility>

namespace {

constexpr int32_t AnimIndexFile = 5;
constexpr int32_t AnimDataFile = 6;
constexpr size_t PaletteBytes = 512;
// The 512 palette bytes and four more, of which the first two are read as the frame count.
constexpr size_t FrameTableStart = 516;
constexpr size_t FrameHeaderBytes = 8;

// Whether the run list starting at the offset ends with its marker inside the bytes.
bool RunsEndInside(std::span<const uint8_t> bytes) {
    size_t at = 0;
    while (at + 4 <= bytes.size()) {
        const uint32_t header = ReadU32Le(bytes.data() + at);
        if (header == AnimationRunsEnd) {
            return true;
        }
        // Skips the header and one byte per pixel: a count of 5 moves on by 9. A count that runs
        // past the end stops the loop, and the list is refused.
        at += 4 + static_cast<size_t>(header & 0xFFF);
    }
    return false;
}

using RecordKey = std::pair<int32_t, int32_t>;

struct AnimationRecordCache {
    std::map<RecordKey, std::unique_ptr<AnimationRecord>> records;
};

std::map<RecordKey, std::unique_ptr<AnimationRecord>>& Records() {
    return ContextObject<AnimationRecordCache>().records;
}

} // namespace

std::unique_ptr<AnimationRecord> AnimationRecord::FromRecord(std::span<const uint8_t> record) {
    if (record.size() < FrameTableStart) {
        return nullptr;
    }
    auto animation = std::unique_ptr<AnimationRecord>(new AnimationRecord);
    // The copy comes first because the frames' run spans point into bytes_; resizing it afterwards
    // would leave them dangling.
    animation->bytes_.assign(record.begin(), record.end());
    const std::span<const uint8_t> bytes = animation->bytes_;
    for (size_t i = 0; i < animation->palette_.size(); ++i) {
        animation->palette_[i] = ReadU16Le(bytes.data() + 2 * i);
    }
    const size_t frameCount = ReadU16Le(bytes.data() + PaletteBytes);
    // Ten frames need 516 + 40 = 556 bytes before any offset may be read.
    if (FrameTableStart + 4 * frameCount > bytes.size()) {
        return nullptr;
    }
    animation->frames_.resize(frameCount);
    animation->present_.resize(frameCount, false);
    for (size_t frame = 0; frame < frameCount; ++frame) {
        const int32_t offset = ReadI32Le(bytes.data() + FrameTableStart + 4 * frame);
        if (offset == 0) {
            continue;
        }
        // Offsets count from the end of the palette, so 44 means byte 556. The sum is made in 64
        // bits so that a huge offset cannot wrap past the check.
        const int64_t start = int64_t{PaletteBytes} + offset;
        if (offset < 0 || start + int64_t{FrameHeaderBytes} > static_cast<int64_t>(bytes.size())) {
            return nullptr;
        }
        const uint8_t* header = bytes.data() + start;
        const std::span<const uint8_t> runs = bytes.subspan(static_cast<size_t>(start) + FrameHeaderBytes);
        if (!RunsEndInside(runs)) {
            return nullptr;
        }
        animation->frames_[frame] = {ReadI16Le(header), ReadI16Le(header + 2), ReadU16Le(header + 4),
                                     ReadU16Le(header + 6), runs};
        animation->present_[frame] = true;
    }
    return animation;
}

const AnimationFrame* AnimationRecord::Frame(int32_t frame) const {
    if (frame < 0 || frame >= FrameCount() || !present_[static_cast<size_t>(frame)]) {
        return nullptr;
    }
    return &frames_[static_cast<size_t>(frame)];
}

const AnimationRecord* GetAnimationRecord(int32_t animationIndex) {
    // The selected file is part of the key, as the same index can name another animation in
    // another file pair.
    const RecordKey key{SelectedAnimFile(), animationIndex};
    auto& records = Records();
    auto found = records.find(key);
    if (found == records.end()) {
        int32_t length = 0;
        const uint8_t* record =
            GetIndexedRecord(AnimIndexFile, AnimDataFile, animationIndex, &length, nullptr);
        std::unique_ptr<AnimationRecord> animation;
        if (record != nullptr && length > 0) {
            animation = AnimationRecord::FromRecord(std::span(record, static_cast<size_t>(length)));
            if (animation == nullptr) {
                ReportDamagedRecord("anim.mul", animationIndex);
            }
        } else {
            NoteMissingResource(ResourceKind::Animation, animationIndex);
        }
        // Null is stored too, so a missing or damaged record is not fetched again on the next
        // call.
        found = records.emplace(key, std::move(animation)).first;
    }
    return found->second.get();
}

void ForgetAnimationRecords() {
    Records().clear();
}

bool AnimationRunReader::Next(AnimationRun& run, const uint8_t*& indexes) {
    if (at_ + 4 > runs_.size()) {
        return false;
    }
    const uint32_t header = ReadU32Le(runs_.data() + at_);
    if (header == AnimationRunsEnd) {
        return false;
    }
    run = DecodeAnimationRun(header);
    const size_t pixelsAt = at_ + 4;
    if (pixelsAt + static_cast<size_t>(run.count) > runs_.size()) {
        // Moves to the end so that later calls answer false as well; at the end marker at_ simply
        // stays put, with the same effect.
        at_ = runs_.size();
        return false;
    }
    indexes = runs_.data() + pixelsAt;
    at_ = pixelsAt + static_cast<size_t>(run.count);
    return true;
}
