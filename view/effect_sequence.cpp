/*
 * Collects effects, animations and sounds while a sequence is open, then replays them in order.
 * Close moves the open sequence into the replaying map under its id and starts it, and it runs
 * until a record has to wait. The effect or hold gump made for that record carries the id; when it
 * ends, AdvanceAfterEffect steps to the next record and drops the sequence once its repetitions
 * are used up. Mobiles are looked up by serial at each step, since they can vanish between
 * records.
 */
#include "view/effect_sequence.h"

#include "core/call_hook.h"
#include "core/hook_tables.h"
#include "core/little_endian.h"
#include "world/mobile.h"
#include "world/object_lookup.h"
#include "world/object_view_requests.h"
#include "world/sound_requests.h"

#include <array>
#include <cstring>
#include <map>

namespace {

constexpr uint32_t AnimationRecord = 7;
constexpr uint32_t SoundRecord = 8;
// The animation packet, queued whole by its handler while a sequence is open.
constexpr uint32_t AnimationPacketRecord = 0x6E;
// The last byte read from the packet is byte 13, the frame delay.
constexpr size_t AnimationPacketBytes = 14;

struct SequenceState {
    std::unique_ptr<EffectSequence> open;
    // Several sequences can replay at the same time, each found by its id.
    std::map<uint32_t, std::unique_ptr<EffectSequence>> replaying;
    // Starts at 1 because the hold gump uses 0 for having nothing left to release.
    uint32_t nextId = 1;
};

SequenceState& Sequences() {
    return ContextObject<SequenceState>();
}

Mobile* LiveMobile(uint32_t serial) {
    return serial != 0 ? AsMobile(FindObjectBySerial(serial)) : nullptr;
}

uint16_t ReadU16Be(const uint8_t* bytes) {
    return static_cast<uint16_t>((bytes[0] << 8) | bytes[1]);
}

uint32_t ReadU32Be(const uint8_t* bytes) {
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
}

// Holds a replay while a mobile plays the animation of a record: it lets the replay go on once the
// action has ended or the mobile has gone, checked on every update of the window list.
class AnimationHoldGump : public Gump {
  public:
    AnimationHoldGump(uint32_t sequence, uint32_t mobileSerial) : sequence_(sequence), mobile_(mobileSerial) {
        SetTypeName("sequence hold");
        SetClosedByCloseAll(false);
    }
    ~AnimationHoldGump() override { Release(); }

    void Draw(Painter&) override {}
    void SaveUnder(Painter&, const Bitmap16View&) override {}
    bool HitTest(int32_t, int32_t) const override { return false; }
    void Animate() override {
        // Looked up afresh on each update rather than kept as a pointer, as the mobile may be gone
        // by now.
        const Mobile* mobile = LiveMobile(mobile_);
        if (mobile == nullptr || !mobile->actionState.running) {
            Close();
        }
    }

  protected:
    void OnClosing() override { Release(); }

  private:
    void Release() {
        // Reached from both OnClosing and the destructor. The id is cleared before the call, so
        // the sequence advances once even if closing leads back here.
        if (sequence_ != 0) {
            const uint32_t sequence = sequence_;
            sequence_ = 0;
            EffectSequences::AdvanceAfterEffect(sequence);
        }
    }

    uint32_t sequence_;
    uint32_t mobile_;
};

void StartAnimation(Mobile& mobile, const SequenceRecord& record) {
    // Remembered so that a mobile which was outside the grid is not put into it by the replay.
    const bool wasInCell = mobile.inCell;
    if (wasInCell) {
        mobile.RemoveFromGrid();
    }
    // A replayed action plays once forwards: values left from an earlier action would loop it.
    MobileAction& state = mobile.actionState;
    state.running = true;
    state.action = record.action;
    state.frameCount = record.frameCount;
    state.frameDelay = record.frameDelay;
    state.frame = 0;
    state.delayCounter = 0;
    state.repeatCount = 1;
    state.repeatsLeft = 0;
    state.backward = false;
    state.repeat = false;
    CallHook(&ObjectViewRequests::addToAnimationList, &mobile);
    if (wasInCell) {
        mobile.AddToGrid();
    }
}

} // namespace

void EffectSequence::Append(const SequenceRecord& record) {
    // Records past the 512th are dropped; those already stored still play.
    if (records_.size() < MaxRecords) {
        records_.push_back(record);
    }
}

// Performs one record. Sounds are done at once, while animations and effects make Run stop until
// they end. A record that cannot be played also counts as done, so it never stalls the sequence.
EffectSequence::Outcome EffectSequence::Play(const SequenceRecord& record) {
    if (record.typeCode == SoundRecord) {
        CallHook(&SoundRequests::playSoundAtObject, record.sound, record.effect.sourcePlace.x,
                 record.effect.sourcePlace.y, record.effect.sourcePlace.z, 1.0F, 0, 0, 0);
        return Outcome::Done;
    }
    Mobile* source = LiveMobile(record.sourceSerial);
    if (record.typeCode == AnimationRecord) {
        if (source == nullptr) {
            return Outcome::Done;
        }
        StartAnimation(*source, record);
        (new AnimationHoldGump(id_, record.sourceSerial))->Link(nullptr);
        return Outcome::Waits;
    }
    Mobile* target = LiveMobile(record.targetSerial);
    // Serial 0 means the record had no such mobile, which is fine. A nonzero serial that finds
    // nobody skips the effect.
    if ((record.sourceSerial != 0 && source == nullptr) || (record.targetSerial != 0 && target == nullptr)) {
        return Outcome::Done;
    }
    EffectParams params = record.effect;
    params.source = source;
    params.target = target;
    EffectGump* effect = NewEffectOfKind(record.kind, params);
    if (effect == nullptr) {
        return Outcome::Done;
    }
    effect->Link(nullptr);
    // The id ties the effect to this sequence, which stays on the current record until
    // AdvanceAfterEffect is called with it.
    effect->SetSequence(id_);
    return Outcome::Waits;
}

bool EffectSequence::Run() {
    while (true) {
        if (current_ >= records_.size()) {
            // The count includes the pass just finished. With 2 repetitions, the first end lowers
            // it to 1 and starts over; the second sets it to 0 and ends the replay.
            if (repetitionsLeft_ <= 1) {
                repetitionsLeft_ = 0;
                return false;
            }
            --repetitionsLeft_;
            current_ = 0;
            continue;
        }
        if (Play(records_[current_]) == Outcome::Waits) {
            return true;
        }
        ++current_;
    }
}

bool EffectSequence::Start(uint8_t repetitions) {
    repetitionsLeft_ = repetitions;
    current_ = 0;
    // An empty sequence must not reach Run, which would only count its repetitions down.
    return !records_.empty() && repetitions > 0 && Run();
}

bool EffectSequence::Advance() {
    ++current_;
    return Run();
}

bool EffectSequences::IsOpen() {
    return Sequences().open != nullptr;
}

bool EffectSequences::Open() {
    SequenceState& state = Sequences();
    if (state.open != nullptr) {
        return false;
    }
    state.open = std::make_unique<EffectSequence>(state.nextId++);
    return true;
}

bool EffectSequences::Close(uint8_t repetitions) {
    SequenceState& state = Sequences();
    if (state.open == nullptr) {
        return false;
    }
    std::unique_ptr<EffectSequence> sequence = std::move(state.open);
    const uint32_t id = sequence->Id();
    EffectSequence* replaying = sequence.get();
    // Stored before Start, since whatever ends during the replay looks the sequence up by id. The
    // open slot is already empty, so a new sequence can be opened meanwhile.
    state.replaying[id] = std::move(sequence);
    if (!replaying->Start(repetitions)) {
        state.replaying.erase(id);
    }
    return true;
}

void EffectSequences::Append(const SequenceRecord& record) {
    if (EffectSequence* open = Sequences().open.get()) {
        open->Append(record);
    }
}

void EffectSequences::AppendBytes(uint8_t typeCode, std::span<const uint8_t> bytes) {
    SequenceRecord record;
    // Little-endian fields: serial, action, frame count and delay fill the first ten bytes, though
    // 16 are required.
    if (typeCode == AnimationRecord && bytes.size() >= 16) {
        record.typeCode = AnimationRecord;
        record.sourceSerial = ReadU32Le(bytes.data());
        record.action = ReadU16Le(bytes.data() + 4);
        record.frameCount = ReadU16Le(bytes.data() + 6);
        record.frameDelay = ReadU16Le(bytes.data() + 8);
    } else if (typeCode == AnimationPacketRecord && bytes.size() >= AnimationPacketBytes) {
        // The packet is big-endian with its serial at byte 1. It is stored as an ordinary
        // animation record, so the replay has one case to handle.
        record.typeCode = AnimationRecord;
        record.sourceSerial = ReadU32Be(bytes.data() + 1);
        record.action = ReadU16Be(bytes.data() + 5);
        record.frameCount = ReadU16Be(bytes.data() + 7);
        record.frameDelay = bytes[13];
    } else if (typeCode == SoundRecord && bytes.size() >= 8) {
        // Four 16-bit values in the program's own order: sound, x, y, z.
        std::array<uint16_t, 4> fields{};
        // Copying keeps the machine's byte order and needs no alignment of the input.
        std::memcpy(fields.data(), bytes.data(), sizeof fields);
        record.typeCode = SoundRecord;
        record.sound = fields[0];
        // Only z is signed: 0xFFFB is read as -5, while x and y stay unsigned.
        record.effect.sourcePlace = {fields[1], fields[2], static_cast<int16_t>(fields[3])};
    } else {
        return;
    }
    Append(record);
}

void EffectSequences::AdvanceAfterEffect(uint32_t sequenceId) {
    SequenceState& state = Sequences();
    const auto found = state.replaying.find(sequenceId);
    // An effect or hold gump can outlive its sequence, for instance after Reset; its report is
    // then ignored.
    if (found == state.replaying.end()) {
        return;
    }
    if (!found->second->Advance()) {
        state.replaying.erase(sequenceId);
    }
}

size_t EffectSequences::ReplayingCount() {
    return Sequences().replaying.size();
}

// nextId is left alone, so a late report from before the reset cannot match a newer sequence.
void EffectSequences::Reset() {
    SequenceState& state = Sequences();
    state.open.reset();
    state.replaying.clear();
}
