#include "net/huffman_packet_run.h"

#include "net/huffman_lookup.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace {

constexpr int Lanes = 4;
// Below this much input for each lane, one decoder does it all.
constexpr size_t MinLaneInput = 256;
constexpr size_t MaxLaneInput = HuffmanPacketRun::MaxInput / Lanes;
// A lane notes where each of its refills starts, for the lane before it to meet there. The lane
// before has to meet one of the first marks past its own part, or not at all. A refill reads at
// most four lookups of 13 bits, so those marks lie within 416 bytes past the part; with the refill
// that may pass the part's end, a lane goes on at most this far past it.
constexpr size_t MarksToMeet = 64;
constexpr size_t PastPart = 512;
// A lane's own bytes are at most four symbols an input byte (the shortest code has two bits).
constexpr size_t LaneOutputSize = (MaxLaneInput + PastPart) * 4;
// An end code moves on to the next byte, so there is at most one packet end an input byte.
constexpr size_t LaneEndsSize = MaxLaneInput + PastPart;
// A refill reads at least eight bits (four lookups of two), so at most one a byte.
constexpr size_t LaneMarksSize = MaxLaneInput + PastPart;

// A refill loads the eight input bytes holding the next bit: at least 57 bits, enough for four
// lookups of 13. The most those take: input bytes passed, bits read, output bytes written (a lookup
// writes four and keeps at most three), ends noted. An end code moves on to the next byte and loads
// again from there, at most eight bytes past the refill's first; so a refill is safe when sixteen
// bytes from its first are input.
constexpr int LookupsPerRefill = 4;
constexpr size_t BytesPerRefill = 7;
constexpr size_t LoadReach = 16;
constexpr size_t BitsPerRefill = LookupsPerRefill * LookupBits;
constexpr size_t OutputPerRefill = LookupsPerRefill * sizeof(uint32_t);

using PacketEnd = HuffmanPacketRun::PacketEnd;

// Where a refill started: the bit, and the low half of the output pointer then (the lane's output
// count is the difference to its start's, which is smaller than 2^32 either way).
struct Mark {
    uint32_t bit;
    uint32_t outputLow;
};

inline uint32_t LowHalf(const uint8_t* pointer) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
}

// One decoder of the run. The window holds the bits loaded at the last refill, shifted past those
// read, with a marker bit below them: the marker counts the bits read since, so that the position
// is worked out at the next refill rather than kept up at every lookup. The lookups never reach the
// lowest bit of the bytes loaded (at most 7 + 4 * 13 bits are read), which therefore holds it.
struct Lane {
    size_t inputCount = 0;
    // The byte of the last refill, in bits.
    size_t byteBit = 0;
    uint64_t window = 0;
    size_t stopBit = 0;
    uint8_t* output = nullptr;
    uint8_t* out = nullptr;
    PacketEnd* ends = nullptr;
    PacketEnd* endAt = nullptr;
    Mark* marks = nullptr;
    Mark* markAt = nullptr;

    size_t Position() const { return byteBit + static_cast<size_t>(__builtin_ctzll(window)); }
    size_t OutputCount() const { return static_cast<size_t>(out - output); }
    size_t EndCount() const { return static_cast<size_t>(endAt - ends); }
    size_t MarkCount() const { return static_cast<size_t>(markAt - marks); }

    void MoveTo(size_t bit) {
        byteBit = bit & ~size_t{7};
        window = uint64_t{1} << (bit & 7);
    }

    void Start(size_t from, size_t stop, uint8_t* laneOutput, PacketEnd* laneEnds, Mark* laneMarks) {
        MoveTo(from);
        stopBit = stop;
        output = out = laneOutput;
        ends = endAt = laneEnds;
        marks = markAt = laneMarks;
    }

    // How many refills and their lookups may go without a look at the bounds: the input's end, the
    // room for output, ends and marks, and the stop (passed by at most one refill's bits).
    [[gnu::always_inline]] size_t SafeRefills() const {
        const size_t bit = Position();
        if ((bit >> 3) + LoadReach > inputCount || bit >= stopBit) {
            return 0;
        }
        return std::min({(inputCount - LoadReach - (bit >> 3)) / BytesPerRefill + 1,
                         (LaneOutputSize - OutputCount()) / OutputPerRefill,
                         (LaneEndsSize - EndCount()) / LookupsPerRefill, LaneMarksSize - MarkCount(),
                         (stopBit - bit) / BitsPerRefill + 1});
    }

    // Notes where the refill starts, for the lane before to meet there.
    [[gnu::always_inline]] void Refill(const uint8_t* input) {
        const size_t bit = Position();
        *markAt++ = {static_cast<uint32_t>(bit), LowHalf(out)};
        byteBit = bit & ~size_t{7};
        window = (LoadBigEndian64(input + (bit >> 3)) | 1) << (bit & 7);
    }

    [[gnu::always_inline]] void Step(const uint8_t* input, const uint32_t* runs) {
        // Widened at once, so that no field needs widening.
        const uint64_t entry = runs[window >> (64 - LookupBits)];
        StoreRun(out, static_cast<uint32_t>(entry));
        out += EntrySymbolCount(entry);
        if (EntrySymbolCount(entry) == 0) [[unlikely]] {
            // The end code, and the rest of its byte.
            byteBit = EndOfByte(Position() + EntryBits(entry));
            *endAt++ = {static_cast<uint32_t>(OutputCount()), static_cast<uint32_t>(byteBit)};
            window = LoadBigEndian64(input + (byteBit >> 3)) | 1;
            return;
        }
        window <<= EntryBits(entry);
    }

    void Run(const uint8_t* input, const uint32_t* runs) {
        for (size_t refills = SafeRefills(); refills > 0; refills = SafeRefills()) {
            for (; refills > 0; --refills) {
                Refill(input);
                for (int i = 0; i < LookupsPerRefill; ++i) {
                    Step(input, runs);
                }
            }
        }
    }

    // From where the lookups stopped to the end of the input, with exact bounds.
    void FinishExactly(const uint8_t* input) {
        size_t bit = Position();
        size_t outputCount = OutputCount();
        while (EndCount() < LaneEndsSize &&
               DecodeHuffmanUntilEnd(input, inputCount, bit, output, outputCount, LaneOutputSize)) {
            *endAt++ = {static_cast<uint32_t>(outputCount), static_cast<uint32_t>(bit)};
        }
        out = output + outputCount;
    }

    // Goes on one symbol at a time until the lane stands where the next lane noted the start of a
    // refill: from there both decode the same. False when the marks are passed, or the room or the
    // input ends first.
    bool MeetNextLane(const uint8_t* input, const Lane& nextLane, Mark& meeting) {
        size_t bit = Position();
        const Mark* mark = nextLane.marks;
        const Mark* last = nextLane.markAt;
        while (mark != last && mark->bit < bit) {
            ++mark;
        }
        last = std::min(last, mark + MarksToMeet);
        while (true) {
            while (mark != last && mark->bit < bit) {
                ++mark;
            }
            if (mark == last) {
                return false;
            }
            if (mark->bit == bit) {
                meeting = *mark;
                return true;
            }
            int symbol;
            size_t bitCount;
            if (OutputCount() >= LaneOutputSize || EndCount() >= LaneEndsSize ||
                !HuffmanSymbolAt(input, inputCount, bit, symbol, bitCount)) {
                return false;
            }
            bit += bitCount;
            if (symbol == HuffmanEndSymbol) {
                bit = EndOfByte(bit);
                *endAt++ = {static_cast<uint32_t>(OutputCount()), static_cast<uint32_t>(bit)};
            } else {
                *out++ = static_cast<uint8_t>(symbol);
            }
        }
    }
};

// The lanes a lookup each in turn, so that their lookups overlap, as long as all of them may go on.
template <typename... Each>
[[gnu::always_inline]] inline void RunTogether(const uint8_t* input, const uint32_t* runs, Each&... lanes) {
    static_assert(LookupsPerRefill == 4);
    while (true) {
        size_t refills = std::min({lanes.SafeRefills()...});
        if (refills == 0) {
            return;
        }
        for (; refills > 0; --refills) {
            (lanes.Refill(input), ...);
            (lanes.Step(input, runs), ...);
            (lanes.Step(input, runs), ...);
            (lanes.Step(input, runs), ...);
            (lanes.Step(input, runs), ...);
        }
    }
}

// Local copies keep the lanes' state in registers. Where the processor has BMI2, the shifts by a
// lookup's bit count take one instruction instead of three; the lanes' steps are always inlined so
// that they are built for it too.
#if defined(__x86_64__)
[[gnu::target_clones("bmi2", "default")]]
#endif
void RunLanesTogether(std::array<Lane, Lanes>& lanes, const uint8_t* input, const uint32_t* runs) {
    auto [a, b, c, d] = lanes;
    RunTogether(input, runs, a, b, c, d);
    lanes = {a, b, c, d};
}

} // namespace

struct HuffmanPacketRun::Scratch {
    // Zeroed here so that the pages are the process's before the first receive.
    std::array<Lane, Lanes> lanes;
    std::unique_ptr<Mark[]> laneMarks{new Mark[Lanes * LaneMarksSize]()};
    std::unique_ptr<uint8_t[]> laneOutput{new uint8_t[Lanes * LaneOutputSize]()};
    std::unique_ptr<PacketEnd[]> laneEnds{new PacketEnd[Lanes * LaneEndsSize]()};
    std::unique_ptr<uint8_t[]> output{new uint8_t[Lanes * LaneOutputSize]()};
    std::unique_ptr<PacketEnd[]> ends{new PacketEnd[Lanes * LaneEndsSize]()};
};

HuffmanPacketRun::HuffmanPacketRun()
    : scratch_(std::make_unique<Scratch>()), output_(scratch_->output.get()), ends_(scratch_->ends.get()) {}

HuffmanPacketRun::~HuffmanPacketRun() = default;

void HuffmanPacketRun::Decode(const uint8_t* input, size_t inputCount, size_t bitPosition) {
    packetCount_ = 0;
    const size_t first = bitPosition >> 3;
    // Positions are noted in 32 bits.
    if (first >= inputCount || inputCount > UINT32_MAX / 8) {
        return;
    }
    const size_t end = std::min(inputCount, first + MaxInput);
    const size_t laneCount = end - first >= Lanes * MinLaneInput ? Lanes : 1;
    const size_t part = (end - first) / laneCount;
    Scratch& scratch = *scratch_;
    const uint32_t* runs = HuffmanDecodeTables().run.data();
    for (size_t k = 0; k < laneCount; ++k) {
        const size_t start = k == 0 ? bitPosition : (first + part * k) * 8;
        const size_t stop = k + 1 < laneCount ? (first + part * (k + 1)) * 8 : SIZE_MAX;
        Lane& lane = scratch.lanes[k];
        lane.inputCount = end;
        lane.Start(start, stop, scratch.laneOutput.get() + LaneOutputSize * k,
                   scratch.laneEnds.get() + LaneEndsSize * k, scratch.laneMarks.get() + LaneMarksSize * k);
    }
    if (laneCount == Lanes) {
        RunLanesTogether(scratch.lanes, input, runs);
    }
    for (size_t k = 0; k < laneCount; ++k) {
        scratch.lanes[k].Run(input, runs);
    }
    scratch.lanes[laneCount - 1].FinishExactly(input);

    // Each lane's output from where the lane before met it, one after the other.
    size_t total = 0;
    size_t from = 0;
    size_t metAt = 0;
    for (size_t k = 0; k < laneCount; ++k) {
        Lane& lane = scratch.lanes[k];
        Mark meeting{};
        const bool met = k + 1 < laneCount && lane.MeetNextLane(input, scratch.lanes[k + 1], meeting);
        std::memcpy(scratch.output.get() + total, lane.output + from, lane.OutputCount() - from);
        for (const PacketEnd* packetEnd = lane.ends; packetEnd != lane.endAt; ++packetEnd) {
            if (k == 0 || packetEnd->bitAfter > metAt) {
                scratch.ends[packetCount_++] = {static_cast<uint32_t>(total + packetEnd->outputEnd - from),
                                                packetEnd->bitAfter};
            }
        }
        total += lane.OutputCount() - from;
        if (!met) {
            break;
        }
        from = meeting.outputLow - LowHalf(scratch.lanes[k + 1].output);
        metAt = meeting.bit;
    }
}
